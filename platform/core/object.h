// object.h: scene objects, their components and their transforms.
//
// A GameObject is a named node of the scene with a tag, a layer, an active flag, a Transform and a
// list of components. The engine owns every object (see engine.h); an object owns its components;
// transforms form the hierarchy. Components are the behaviours: the engine calls their lifecycle
// hooks in the order documented in Engine::Step.
//
// Lifecycle of a component:
//   OnCreate   once, when the component first exists on an object that is active in the hierarchy
//              (for objects made by a scene or a template, after every object of that batch exists)
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after OnCreate too)
//   OnStart    once, before its first Update, in the first-frame step of the frame loop
//   Update / LateUpdate   every frame while enabled and active
//   OnTriggerEnter        a trigger contact began (physics)
//   OnDisable  when it stops being enabled and active (also before destruction)
//   OnDestroy  once, when its object is destroyed (only if OnCreate ran)
//   OnApplicationQuit     when the application quits, before anything is destroyed
//
// Destruction (DestroyState): an object marked for the end of the frame is still part of the scene;
// from the moment its destruction begins (Dying: its OnDisable and OnDestroy hooks run) it is not:
// it reads as inactive, no search by name or type finds it, and it cannot be shown again, though
// handles still reach it until its hooks are done. Once Destroyed its handles read as empty.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <atomic>
#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/type_slot.h"
#include "platform/math/math.h"

namespace hs {

class Component;
class Transform;
class Collider;

enum class Space { Self, World };

// Where an object is on its way out; the order matters (each state comes after the one before).
enum class DestroyState : uint8_t {
  Alive,
  Marked,     // Destroy was called: it goes at the end of the frame (or after its delay)
  Dying,      // its destruction has begun: the hooks of its tree run
  Destroyed,  // its handles read as empty; its memory goes at the end of the frame
};

// The lifecycle hooks a component type overrides, so that the engine calls only those.
enum ComponentHook : uint8_t { kUpdateHook = 1 << 0, kLateUpdateHook = 1 << 1 };

// The position, rotation and scale of an object, relative to its parent (local) or to the world.
// World values are computed from the parent chain when asked; hierarchies are shallow here.
class Transform {
 public:
  [[nodiscard]] GameObject& gameObject() const noexcept { return *owner_; }
  [[nodiscard]] ObjectId objectId() const noexcept;

  [[nodiscard]] Vec3 localPosition() const noexcept { return localPosition_; }
  void SetLocalPosition(Vec3 p) noexcept {
    localPosition_ = p;
    Moved();
  }
  [[nodiscard]] Quat localRotation() const noexcept { return localRotation_; }
  void SetLocalRotation(Quat q) noexcept {
    localRotation_ = Normalized(q);
    Moved();
  }
  [[nodiscard]] Vec3 localScale() const noexcept { return localScale_; }
  void SetLocalScale(Vec3 s) noexcept {
    localScale_ = s;
    Moved();
  }
  [[nodiscard]] Vec3 localEulerAngles() const noexcept { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) noexcept {
    localRotation_ = Quat::Euler(degrees);
    Moved();
  }

  [[nodiscard]] Vec3 position() const noexcept;
  void SetPosition(Vec3 world) noexcept;
  [[nodiscard]] Quat rotation() const noexcept;
  void SetRotation(Quat world) noexcept;
  [[nodiscard]] Vec3 eulerAngles() const noexcept { return ToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) noexcept { SetRotation(Quat::Euler(degrees)); }
  // The world scale, ignoring any skew from rotated parents.
  [[nodiscard]] Vec3 lossyScale() const noexcept;

  [[nodiscard]] Vec3 forward() const noexcept { return hs::Rotate(rotation(), Vec3::Forward()); }
  [[nodiscard]] Vec3 right() const noexcept { return hs::Rotate(rotation(), Vec3::Right()); }
  [[nodiscard]] Vec3 up() const noexcept { return hs::Rotate(rotation(), Vec3::Up()); }

  // Moves by `delta`, along the object's own axes (Self) or the world's.
  void Translate(Vec3 delta, Space space = Space::Self) noexcept;
  // Turns by Euler angles in degrees, about the object's own axes (Self) or the world's.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self) noexcept;
  // Turns the object so that its forward axis points at `target`.
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up()) noexcept;

  // Local-to-world matrix.
  [[nodiscard]] Mat4 localToWorld() const noexcept;
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const noexcept;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const noexcept;

  [[nodiscard]] Transform* parent() const noexcept { return parent_; }
  // Re-parents the object (nullptr: to the scene root). With worldPositionStays the object keeps
  // its world pose; otherwise it keeps its local values, which now count from the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
  [[nodiscard]] size_t childCount() const noexcept { return children_.size(); }
  [[nodiscard]] Transform* GetChild(size_t i) const noexcept {
    return i < children_.size() ? children_[i] : nullptr;
  }
  [[nodiscard]] size_t GetSiblingIndex() const noexcept;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
  // The first descendant with this name, searched breadth first; nullptr when none.
  [[nodiscard]] Transform* Find(std::string_view name) const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const noexcept;

  // The world pose moved after `stamp` (a value of Engine::poseClock()): this transform's local pose
  // or parent changed since, or an ancestor's did. Physics re-reads only the poses that moved.
  [[nodiscard]] bool MovedSince(uint64_t stamp) const noexcept {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->poseStamp_ > stamp) return true;
    return false;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachChild(Transform* child) noexcept;
  // The local pose or the parent changed: stamps it with the engine's pose clock.
  void Moved() noexcept;
  // The world pose of a transform with a parent, kept from its last reading while nothing on its
  // chain has moved since; the values are those the chain's formulas give, to the bit.
  void FillWorldPose() const noexcept;
  [[nodiscard]] bool WorldPoseKept() const noexcept { return worldStamp_ != 0 && !MovedSince(worldStamp_); }

  GameObject* owner_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t poseStamp_ = 0;
  mutable uint64_t worldStamp_ = 0;  // 0: nothing kept
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{};
};

// Aligned to a cache line, so that what the frame reads of every moving object (its layer, its
// parent, its local pose and stamp) lies in its second and third lines.
class alignas(64) GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  [[nodiscard]] ObjectId id() const noexcept { return id_; }
  [[nodiscard]] ObjectId objectId() const noexcept { return id_; }
  [[nodiscard]] Engine& engine() const noexcept { return *engine_; }
  [[nodiscard]] Transform& transform() noexcept { return transform_; }
  [[nodiscard]] const Transform& transform() const noexcept { return transform_; }

  std::string name;
  std::string tag = "Untagged";
  [[nodiscard]] int layer() const noexcept { return layer_; }
  // Layers run from 0 to 31; a value outside is clamped into that range.
  void SetLayer(int layer) noexcept { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
  [[nodiscard]] bool CompareTag(std::string_view t) const noexcept { return tag == t; }

  [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const noexcept;
  // Shows or hides the object and its children. Components that become active get OnCreate (the
  // first time) and OnEnable; those that stop being active get OnDisable and lose their routines.
  void SetActive(bool active);

  // Adds a component constructed from `args`. Outside a scene or template build its OnCreate and
  // OnEnable run before this returns (when the object is active); inside one they run when the
  // build is complete.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from hs::Component");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), TypeSlot<T>(), HooksOf<T>());
    return ref;
  }
  template <class T>
  [[nodiscard]] T* GetComponent() const noexcept;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  // This object or the nearest ancestor with a T.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const noexcept;
  // This object or any descendant (depth first); inactive ones only when asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const noexcept;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
    return components_;
  }

  // The object's path from the scene root, "HUD/WavePanel/Timer", for traces and messages.
  [[nodiscard]] std::string Path() const;
  // Calls OnMessage(name) on every enabled component; gives how many handled it. Nothing handling a
  // name is not an error here: content checks name the operations an animation may call.
  int SendMessage(std::string_view name);

  [[nodiscard]] DestroyState destroyState() const noexcept { return destroyState_; }
  // Destroy was called on it (or on an ancestor's tree being destroyed): it is marked, dying or gone.
  [[nodiscard]] bool isBeingDestroyed() const noexcept { return destroyState_ != DestroyState::Alive; }
  // Its destruction has begun: it is no longer part of the scene (see DestroyState).
  [[nodiscard]] bool hasLeftScene() const noexcept { return destroyState_ >= DestroyState::Dying; }

 private:
  friend class Engine;
  friend class Transform;
  GameObject(Engine& engine, ObjectId id, std::string name_);
  void Attach(std::unique_ptr<Component> component, size_t typeSlot, uint8_t hooks);
  // The hooks T overrides: a member found in T itself or a base between T and Component.
  template <class T>
  static constexpr uint8_t HooksOf() noexcept;

  Engine* engine_;
  ObjectId id_;
  // Beside the transform: physics reads the layer with the pose of every moving shape each step.
  int layer_ = 0;
  bool activeSelf_ = true;
  DestroyState destroyState_ = DestroyState::Alive;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  [[nodiscard]] GameObject& gameObject() const noexcept { return *object_; }
  [[nodiscard]] Transform& transform() const noexcept { return object_->transform(); }
  [[nodiscard]] Engine& engine() const noexcept { return object_->engine(); }
  [[nodiscard]] ObjectId objectId() const noexcept { return object_->id(); }

  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  // Switches the component on or off (OnEnable / OnDisable when its object is active).
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const noexcept;
  // Orders components by creation: an earlier component has a smaller number. The numbers change
  // as destroyed components are swept; their order does not.
  [[nodiscard]] size_t creationOrder() const noexcept { return orderIndex_; }

  // Starts a timed routine owned by this component. Its first step runs before this returns; it
  // then waits as each step says. Ends when its object is deactivated or destroyed, when stopped,
  // or when a step returns Wait::Done(). Refused (a null id) while the object is inactive.
  RoutineId StartRoutine(RoutineStep step);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Lifecycle hooks; the engine calls them, subclasses override what they need.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // A named operation called from data (an animation event such as "Hit" or "SpawnBall"). Return
  // true when the name is one of this component's operations; GameObject::SendMessage tries every
  // component of the object in order.
  virtual bool OnMessage(std::string_view /*name*/) { return false; }

 private:
  friend class Engine;
  friend class GameObject;
  template <class T>
  friend T* ComponentAs(Component* c) noexcept;
  GameObject* object_ = nullptr;
  size_t orderIndex_ = 0;  // position in the engine's creation-order list
  uint64_t serial_ = 0;    // creation order, never renumbered: the update lists sort by it
  size_t typeSlot_ = 0;    // TypeSlot of its exact type
  uint8_t hooks_ = 0;      // ComponentHook bits
  bool enabled_ = true;
  bool created_ = false;     // OnCreate ran
  bool started_ = false;     // OnStart ran
  bool startQueued_ = false;
  bool liveEnabled_ = false;  // OnEnable ran without a matching OnDisable
};

// The component as a T, or nullptr: what dynamic_cast<T*> gives, without its cost on every call.
// Whether a component type is a T never changes, so the answer is asked of dynamic_cast once per
// pair of types and kept; a final T needs only its own type's number.
template <class T>
[[nodiscard]] T* ComponentAs(Component* c) noexcept;
template <class T>
[[nodiscard]] const T* ComponentAs(const Component* c) noexcept {
  return ComponentAs<T>(const_cast<Component*>(c));
}

// ---- templates ----------------------------------------------------------------------------------

namespace component_as_detail {
inline constexpr size_t kKnownTypes = 512;
enum : uint8_t { kUnknown = 0, kIs = 1, kIsNot = 2 };
template <class T>
inline std::atomic<uint8_t> isA[kKnownTypes];
}  // namespace component_as_detail

template <class T>
T* ComponentAs(Component* c) noexcept {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside Component, such as a touch target
  } else if constexpr (std::is_final_v<T>) {
    return c->typeSlot_ == TypeSlot<T>() ? static_cast<T*>(c) : nullptr;
  } else {
    namespace d = component_as_detail;
    if (c->typeSlot_ >= d::kKnownTypes) return dynamic_cast<T*>(c);
    std::atomic<uint8_t>& known = d::isA<T>[c->typeSlot_];
    uint8_t answer = known.load(std::memory_order_relaxed);
    if (answer == d::kUnknown) {
      answer = dynamic_cast<T*>(c) ? d::kIs : d::kIsNot;
      known.store(answer, std::memory_order_relaxed);
    }
    return answer == d::kIs ? static_cast<T*>(c) : nullptr;
  }
}

template <class T>
Ref<T>::Ref(T* ptr) : ptr_(ptr) {
  if (ptr) id_ = ptr->objectId();
}

template <class T>
constexpr uint8_t GameObject::HooksOf() noexcept {
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdateHook;
  return hooks;
}

template <class T>
T* GameObject::GetComponent() const noexcept {
  for (const auto& c : components_)
    if (T* t = ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const noexcept {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const noexcept {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* c = GetComponent<T>()) return c;
  for (const Transform* child : transform_.children())
    if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* c : GetComponents<T>()) out.push_back(c);
  for (const Transform* child : transform_.children())
    for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

}  // namespace hs
