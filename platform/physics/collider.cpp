// collider.cpp: collider components: joining and leaving the physics world, and placing each
// shape in the world from its object's pose.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace hs {

namespace {
float NonNegative(float v) noexcept { return v > 0 ? v : 0.0f; }  // also maps NaN to 0
Vec3 NonNegative(Vec3 v) noexcept { return {NonNegative(v.x), NonNegative(v.y), NonNegative(v.z)}; }
Vec3 Magnitudes(Vec3 v) noexcept { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The object's local x, y or z axis in the world: a column of the unit quaternion's rotation
// matrix, cheaper than rotating a basis vector (this runs for every moving shape at every step).
Vec3 Axis(Quat q, int axis) noexcept {
  switch (axis) {
    case 0: return {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
    case 1: return {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)};
    default: return {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)};
  }
}
}  // namespace

// ---- Collider -----------------------------------------------------------------------------------

Collider::~Collider() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) world->Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  Changed();
}

void Collider::Changed() {
  if (world_) world_->Refresh(*this);
}

WorldShape Collider::worldShape() const {
  const Transform& t = transform();
  return MakeWorldShape(t.position(), t.rotation(), t.lossyScale());
}

// ---- shapes -------------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

ShapeFrame SphereCollider::MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept {
  const Vec3 s = Magnitudes(scale);
  ShapeFrame f = FrameWithCenter(ShapeKind::Sphere, rotation, scale);
  f.form.radius = f.reach.radius = NonNegative(radius_) * std::max({s.x, s.y, s.z});
  return f;
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  Changed();
}

ShapeFrame BoxCollider::MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept {
  ShapeFrame f = FrameWithCenter(ShapeKind::Box, rotation, scale);
  f.form.halfExtents = Scale(Magnitudes(scale), NonNegative(size_)) * 0.5f;
  for (int i = 0; i < 3; ++i) f.form.axes[i] = Axis(rotation, i);
  f.reach.reach = BoxReach(f.form);
  return f;
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  Changed();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  Changed();
}

ShapeFrame CapsuleCollider::MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept {
  const Vec3 s = Magnitudes(scale);
  const int axis = static_cast<int>(direction_);
  const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
  const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  ShapeFrame f = FrameWithCenter(ShapeKind::Capsule, rotation, scale);
  f.form.radius = f.reach.radius = NonNegative(radius_) * across;
  const float halfCore = std::max(0.0f, NonNegative(height_) * along * 0.5f - f.form.radius);
  f.reach.reach = Axis(rotation, axis) * halfCore;
  return f;
}

}  // namespace hs
