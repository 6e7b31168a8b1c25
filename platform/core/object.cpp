#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace hs {

// ---- Transform ----------------------------------------------------------------------------------

ObjectId Transform::objectId() const noexcept { return owner_->id(); }

void Transform::Moved() noexcept { poseStamp_ = owner_->engine().NextPoseStamp(); }

// Needs a parent; the callers return the local value for a root. Asking the parent may fill its
// own values first, and so on up the chain. With the parent at (10, 0, 0), unrotated, scale 2, a
// local x of 3 gives 10 + 2 * 3 = 16.
void Transform::FillWorldPose() const noexcept {
  // The parent's world values, then the same formulas as TransformPoint and the chain's products.
  const Vec3 parentPosition = parent_->position();
  const Quat parentRotation = parent_->rotation();
  const Vec3 parentScale = parent_->lossyScale();
  worldPosition_ = parentPosition + hs::Rotate(parentRotation, Scale(parentScale, localPosition_));
  worldRotation_ = Normalized(parentRotation * localRotation_);
  worldScale_ = Scale(parentScale, localScale_);
  worldStamp_ = owner_->engine().poseClock();
}

Vec3 Transform::position() const noexcept {
  if (!parent_) return localPosition_;
  if (!WorldPoseKept()) FillWorldPose();
  return worldPosition_;
}

void Transform::SetPosition(Vec3 world) noexcept {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

Quat Transform::rotation() const noexcept {
  if (!parent_) return localRotation_;
  if (!WorldPoseKept()) FillWorldPose();
  return worldRotation_;
}

void Transform::SetRotation(Quat world) noexcept {
  localRotation_ = Normalized(parent_ ? Inverse(parent_->rotation()) * world : world);
  Moved();
}

Vec3 Transform::lossyScale() const noexcept {
  if (!parent_) return localScale_;
  if (!WorldPoseKept()) FillWorldPose();
  return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const noexcept {
  return position() + hs::Rotate(rotation(), Scale(lossyScale(), local));
}

// Undoes TransformPoint in reverse order: offset, rotation, scale. An axis of zero scale cannot be
// undone and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const noexcept {
  const Vec3 s = lossyScale();
  const Vec3 v = hs::Rotate(Inverse(rotation()), world - position());
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// Multiplies whole matrices, so it keeps the skew of a rotated child under an unevenly scaled
// parent, which the per-axis product in lossyScale cannot show.
Mat4 Transform::localToWorld() const noexcept {
  const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

void Transform::Translate(Vec3 delta, Space space) noexcept {
  const Vec3 worldDelta = space == Space::Self ? hs::Rotate(rotation(), delta) : delta;
  SetPosition(position() + worldDelta);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) noexcept {
  const Quat turn = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    localRotation_ = Normalized(localRotation_ * turn);
    Moved();
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) noexcept {
  const Vec3 dir = target - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (LengthSquared(dir) < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::DetachChild(Transform* child) noexcept {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuse cycles: an object cannot become a child of its own descendant.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;
  // These read the old parent chain, so they must be taken before the links change.
  const bool wasActive = owner_->activeInHierarchy();
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Moved();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // A zero parent scale keeps the world value: 6 under scale 2 becomes 3, under scale 0 it stays
    // 6.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    Moved();
  }
  // Comes last, so that hooks run by the change see the final parent and pose.
  const bool isActive = owner_->activeInHierarchy();
  if (wasActive != isActive) owner_->engine().PropagateActivation(*owner_, isActive);
}

size_t Transform::GetSiblingIndex() const noexcept {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts the siblings without this one, and a larger one means last: in A, B, C, moving
// A to 1 gives B, A, C.
void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(std::min(index, sib.size())), this);
}

Transform* Transform::Find(std::string_view name) const {
  // Breadth first: a vector read from the front as the queue (a deque's code is large in the
  // browser build, and the search is short).
  std::vector<const Transform*> queue(children_.begin(), children_.end());
  for (size_t next = 0; next < queue.size(); ++next) {
    const Transform* t = queue[next];
    if (t->owner_->name == name) return const_cast<Transform*>(t);
    queue.insert(queue.end(), t->children_.begin(), t->children_.end());
  }
  return nullptr;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, ObjectId id, std::string name_)
    : name(std::move(name_)), engine_(&engine), id_(id) {
  // The owner must be set first, because Moved reaches the engine through it.
  transform_.owner_ = this;
  transform_.Moved();
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const noexcept {
  if (hasLeftScene()) return false;
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

// Under an inactive parent the flag and the trace still change, but nothing is propagated; the
// flag takes effect once the parents are active.
void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || hasLeftScene()) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  const bool isActive = activeInHierarchy();
  if (engine_->trace().enabled())
    engine_->trace().Emit(active ? "show" : "hide", {{"name", Path()}});
  if (wasActive != isActive) engine_->PropagateActivation(*this, isActive);
}

void GameObject::Attach(std::unique_ptr<Component> component, size_t typeSlot, uint8_t hooks) {
  component->object_ = this;
  component->typeSlot_ = typeSlot;
  component->hooks_ = hooks;
  // Taken before the move empties the pointer. It names the component itself, so it stays valid if
  // components_ grows during the engine call.
  Component& c = *component;
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(c);
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* p = transform_.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
  return path;
}

// ---- Component ----------------------------------------------------------------------------------

bool Component::isActiveAndEnabled() const noexcept {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // On an inactive object, or before created_ is set, only the flag is recorded.
  if (!object_ || !object_->activeInHierarchy() || !created_) return;
  if (enabled)
    object_->engine().Activate(*this);
  else
    object_->engine().Deactivate(*this);
}

// Gives an empty id when the object is inactive. A disabled component on an active object can
// still start one.
RoutineId Component::StartRoutine(RoutineStep step) {
  if (!object_ || !object_->activeInHierarchy()) return {};
  return engine().routines().Start(*this, std::move(step));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllRoutines() { engine().routines().StopOwnedBy(*this); }

// Offers the message to each enabled component without stopping at the first taker, and gives the
// number that returned true. enabled() is read at each turn, so a handler can switch off a later
// one.
int GameObject::SendMessage(std::string_view name) {
  int handled = 0;
  // By index: a handler may add components; they join the next message.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i].get();
    if (c && c->enabled() && c->OnMessage(name)) ++handled;
  }
  return handled;
}

}  // namespace hs
