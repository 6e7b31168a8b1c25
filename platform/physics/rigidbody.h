// rigidbody.h: the dynamic body component: an object that physics moves.
//
// A body falls under the world's gravity, keeps its velocity, takes pushes (AddForce) and bounces
// off the ground plane and off every non-trigger shape that is not itself moved by a body. Its
// collision shape is the first SphereCollider on its object that is switched on and not a trigger;
// a body without one moves but collides with nothing. Bodies do not collide with each other (the
// game's balls never meet in flight; this keeps a step linear in the number of bodies).
//
// A kinematic body is not moved by physics: its object is moved by the game, and its shapes act as
// still obstacles for the dynamic bodies. Bodies do not turn: physics changes positions only.
//
// The world steps bodies at a fixed time step (PhysicsWorld::fixedTimeStep). A Force or
// Acceleration push acts during the next fixed step, so a one-off push gives the same change of
// velocity whatever the frame rate; Impulse and VelocityChange change the velocity at once.
#pragma once

#include <cstdint>

#include "platform/core/object.h"

namespace hs {

class PhysicsWorld;

enum class ForceMode : uint8_t {
  Force,           // newtons, over the next fixed step: dv = F / mass * step
  Acceleration,    // m/s^2, over the next fixed step, whatever the mass: dv = a * step
  Impulse,         // newton-seconds, now: dv = J / mass
  VelocityChange,  // m/s, now, whatever the mass
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  [[nodiscard]] Vec3 velocity() const noexcept { return velocity_; }
  void SetVelocity(Vec3 v) noexcept;
  // Kilograms; a non-positive or non-finite mass is refused (the old one stays).
  [[nodiscard]] float mass() const noexcept { return mass_; }
  void SetMass(float mass) noexcept;
  // Switching to kinematic drops the pending pushes; the velocity is kept for when it switches back.
  [[nodiscard]] bool isKinematic() const noexcept { return isKinematic_; }
  void SetKinematic(bool kinematic) noexcept;
  // Share of the approach speed kept on a bounce, in [0, 1].
  [[nodiscard]] float bounciness() const noexcept { return bounciness_; }
  void SetBounciness(float b) noexcept;
  // Coulomb friction coefficient on contacts (>= 0): sliding slows by up to friction x the
  // normal speed change of each contact.
  [[nodiscard]] float friction() const noexcept { return friction_; }
  void SetFriction(float f) noexcept;
  // Linear damping per second (>= 0): v is divided by (1 + drag * step) every fixed step.
  [[nodiscard]] float drag() const noexcept { return drag_; }
  void SetDrag(float d) noexcept;

  // Pushes the body (see ForceMode). Ignored by kinematic bodies and for non-finite vectors.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force) noexcept;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;  // set by the world while registered
  Vec3 velocity_{};
  Vec3 pendingAcceleration_{};  // from Force and Acceleration pushes, for the next fixed step
  float mass_ = 1.0f;
  float bounciness_ = 0.5f;
  float friction_ = 0.3f;
  float drag_ = 0.0f;
  bool isKinematic_ = false;
};

}  // namespace hs
