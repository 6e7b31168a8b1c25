// collider.h: collision shape components: spheres, boxes and capsules.
//
// A collider describes a shape in its object's local space (a centre plus the shape's own
// measures); the physics world places it in the world from the object's position, rotation and
// scale. A collider takes part in the world while it is switched on: the component is enabled and
// its object is active in the hierarchy. It joins the world when it is enabled and leaves it when it
// is disabled or destroyed, so the world never holds a collider that no longer exists.
//
// Scale, the way shapes stay round: a sphere's radius grows with the largest of the three scale
// factors; a box's size is multiplied per axis; a capsule's height follows the scale along its own
// axis and its radius the larger of the other two. Negative measures count as zero, negative
// scales as their magnitude (a mirrored object collides like the unmirrored one).
//
// A collider's layer is its object's layer. A trigger takes part in queries (unless the query says
// otherwise) and in trigger contacts, but dynamic bodies pass through it.
//
// The world reads poses and layers at each physics step; changing a collider's own measures takes
// effect at once. Call PhysicsWorld::SyncTransforms() to query an object moved since the step.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/object.h"
#include "platform/physics/shapes.h"

namespace hs {

class PhysicsWorld;

// What placing a shape takes from its object's rotation and scale alone: the shape as it sits about
// the object's position. A collider whose object only moves (an enemy walking, a ball flying
// without a turn) keeps its frame and is placed again by adding the position. The part its bounds
// need (ShapeReach, 32 bytes) is apart from the rest, so that the world keeps it where a step
// reads.
struct ShapeReach {
  Vec3 centerOffset{};  // from the object's position to the shape's centre
  Vec3 reach{};         // capsule: from the centre to its core's second end point; box: BoxReach
  float radius = 0;     // sphere, capsule
  ShapeKind kind = ShapeKind::Sphere;
  bool offsetCenter = false;  // the collider has a centre of its own (else it sits at the position)

  [[nodiscard]] Vec3 CenterAt(Vec3 position) const noexcept {
    return offsetCenter ? position + centerOffset : position;
  }
  // BoundsOf the shape placed at `position`, to the bit.
  [[nodiscard]] Aabb BoundsAt(Vec3 position) const noexcept {
    const Vec3 c = CenterAt(position);
    const Vec3 r{radius, radius, radius};
    switch (kind) {
      case ShapeKind::Box: return {c - reach, c + reach};
      case ShapeKind::Capsule: {
        const Vec3 a = c - reach, b = c + reach;
        const Vec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        const Vec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        return {lo - r, hi + r};
      }
      case ShapeKind::Sphere: break;
    }
    return {c - r, c + r};
  }
  // `form` (every field but the centre and the capsule's end points) placed at `position`: the
  // same values, to the bit, as placing the shape from the pose.
  [[nodiscard]] WorldShape Place(const WorldShape& form, Vec3 position) const noexcept {
    WorldShape w = form;
    w.center = CenterAt(position);
    if (w.kind == ShapeKind::Capsule) {
      w.segmentA = w.center - reach;
      w.segmentB = w.center + reach;
    }
    return w;
  }
};

struct ShapeFrame {
  ShapeReach reach;
  WorldShape form;  // a sphere's or a capsule's: only its kind and radius (the world counts on it)

  [[nodiscard]] WorldShape At(Vec3 position) const noexcept { return reach.Place(form, position); }
};

class Collider : public Component {
 public:
  ~Collider() override;

  [[nodiscard]] ShapeKind shapeKind() const noexcept { return kind_; }
  [[nodiscard]] bool isTrigger() const noexcept { return isTrigger_; }
  void SetTrigger(bool trigger);
  [[nodiscard]] Vec3 center() const noexcept { return center_; }
  void SetCenter(Vec3 center);
  [[nodiscard]] int layer() const noexcept { return gameObject().layer(); }

  // True while the collider is in a physics world (switched on, and the engine has a world).
  [[nodiscard]] bool inWorld() const noexcept { return world_ != nullptr; }
  // The shape placed by the object's current pose, and its bounds.
  [[nodiscard]] WorldShape worldShape() const;
  [[nodiscard]] Aabb bounds() const { return BoundsOf(worldShape()); }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  explicit Collider(ShapeKind kind, Vec3 center) noexcept : center_(center), kind_(kind) {}
  // Tells the world that the shape's measures changed.
  void Changed();
  // The shape about its object's position, for a rotation and a scale.
  [[nodiscard]] virtual ShapeFrame MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept = 0;
  // The shape placed in the world by a pose.
  [[nodiscard]] WorldShape MakeWorldShape(Vec3 position, Quat rotation, Vec3 scale) const noexcept {
    return MakeShapeFrame(rotation, scale).At(position);
  }
  // The frame with the shape's kind and, when the collider has a centre of its own, the offset to it.
  [[nodiscard]] ShapeFrame FrameWithCenter(ShapeKind kind, Quat rotation, Vec3 scale) const noexcept {
    ShapeFrame f;
    f.form.kind = f.reach.kind = kind;
    f.reach.offsetCenter = !(center_ == Vec3{});
    if (f.reach.offsetCenter) f.reach.centerOffset = hs::Rotate(rotation, Scale(scale, center_));
    return f;
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set by the world while registered
  uint32_t slot_ = 0;              // the world's record of this collider, while registered
  Vec3 center_;
  ShapeKind kind_;
  bool isTrigger_ = false;
};

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, Vec3 center = {}) noexcept
      : Collider(ShapeKind::Sphere, center), radius_(radius) {}
  [[nodiscard]] float radius() const noexcept { return radius_; }
  void SetRadius(float radius);

 protected:
  [[nodiscard]] ShapeFrame MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept override;

 private:
  float radius_;
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vec3 size = {1, 1, 1}, Vec3 center = {}) noexcept
      : Collider(ShapeKind::Box, center), size_(size) {}
  // Full edge lengths along the object's local axes.
  [[nodiscard]] Vec3 size() const noexcept { return size_; }
  void SetSize(Vec3 size);

 protected:
  [[nodiscard]] ShapeFrame MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept override;

 private:
  Vec3 size_;
};

class CapsuleCollider final : public Collider {
 public:
  enum class Direction : uint8_t { X, Y, Z };  // the local axis the capsule runs along

  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Direction direction = Direction::Y,
                           Vec3 center = {}) noexcept
      : Collider(ShapeKind::Capsule, center), radius_(radius), height_(height), direction_(direction) {}
  [[nodiscard]] float radius() const noexcept { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included; a height below twice the radius gives a sphere.
  [[nodiscard]] float height() const noexcept { return height_; }
  void SetHeight(float height);
  [[nodiscard]] Direction direction() const noexcept { return direction_; }
  void SetDirection(Direction direction);

 protected:
  [[nodiscard]] ShapeFrame MakeShapeFrame(Quat rotation, Vec3 scale) const noexcept override;

 private:
  float radius_;
  float height_;
  Direction direction_;
};

}  // namespace hs
