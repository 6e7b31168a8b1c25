// rigidbody.cpp: the dynamic body component: its settings, its pushes, and joining the world.
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace hs {

namespace {
bool IsFinite(Vec3 v) noexcept { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>()) world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::SetVelocity(Vec3 v) noexcept {
  if (IsFinite(v)) velocity_ = v;
}

void Rigidbody::SetMass(float mass) noexcept {
  if (std::isfinite(mass) && mass > 0) mass_ = mass;
}

void Rigidbody::SetKinematic(bool kinematic) noexcept {
  isKinematic_ = kinematic;
  if (kinematic) pendingAcceleration_ = {};
}

void Rigidbody::SetBounciness(float b) noexcept { bounciness_ = b > 0 ? (b < 1 ? b : 1.0f) : 0.0f; }
void Rigidbody::SetFriction(float f) noexcept { friction_ = f > 0 && std::isfinite(f) ? f : 0.0f; }
void Rigidbody::SetDrag(float d) noexcept { drag_ = d > 0 && std::isfinite(d) ? d : 0.0f; }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) noexcept {
  if (isKinematic_ || !IsFinite(force)) return;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

}  // namespace hs
