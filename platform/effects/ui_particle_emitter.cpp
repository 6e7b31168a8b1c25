// ui_particle_emitter.cpp: launching, flying and landing HUD particles.
#include "platform/effects/ui_particle_emitter.h"

#include "platform/effects/effect_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hs {
namespace {

// Within the engine's time epsilon, as routine waits: thirty frames of 1/60 s land a 0.5 s flight.
[[nodiscard]] bool HasLanded(const UIParticle& p) noexcept {
  return p.age >= p.travelTime - static_cast<float>(kTimeEpsilon);
}

// The weights u², 2ut and t² sum to 1, so t = 0 gives a and t = 1 gives b. At t = 0.5 they are
// 0.25, 0.5 and 0.25, which pulls the path towards the control point.
[[nodiscard]] Vec2 Bezier(Vec2 a, Vec2 control, Vec2 b, float t) noexcept {
  const float u = 1 - t;
  return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

}  // namespace

void UIParticleEmitter::SetTarget(Vec2 screenPoint) {
  fixedTarget_ = screenPoint;
  targetTransform_ = nullptr;
  targetProvider_ = nullptr;
}

// The position read here already serves as the fallback, so a transform that dies before the first
// Advance still leaves a point to fly to.
void UIParticleEmitter::SetTarget(Transform& target) {
  const Vec3 p = target.position();
  fixedTarget_ = {p.x, p.y};
  targetTransform_ = &target;
  targetProvider_ = nullptr;
}

void UIParticleEmitter::SetTarget(std::function<Vec2()> provider) {
  // TargetPoint asks the transform before the provider, so an old transform left here would hide
  // the new function.
  targetTransform_ = nullptr;
  targetProvider_ = std::move(provider);
}

Vec2 UIParticleEmitter::TargetPoint() const {
  if (const Transform* t = targetTransform_.Get()) {
    const Vec3 p = t->position();
    return {p.x, p.y};
  }
  if (targetProvider_) return targetProvider_();
  return fixedTarget_;
}

Vec2 UIParticleEmitter::OriginPoint() const noexcept {
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

void UIParticleEmitter::Burst(int count) {
  if (count <= 0) return;
  const Vec2 origin = OriginPoint();
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  landed_.reserve(particles_.capacity());  // so that landing, frames later, allocates nothing
  for (int i = 0; i < count; ++i) {
    UIParticle p;
    p.origin = origin;
    p.index = i;
    // Negative ages stagger the launches: with an interval of 0.1, particle 3 starts at -0.3 and
    // sets off after 0.3 seconds of Advance.
    p.age = -settings.launchInterval * static_cast<float>(i);
    p.travelTime = random_.Range(settings.travelTime.min, settings.travelTime.max);
    const float angle = random_.Range(0.0f, 2 * kPi);
    const float reach = settings.spread * random_.Value();
    p.bulge = origin + Vec2{std::cos(angle), std::sin(angle)} * reach;
    p.position = origin;
    particles_.push_back(p);
  }
  awaitingAll_ = true;
}

void UIParticleEmitter::Clear() noexcept {
  particles_.clear();
  awaitingAll_ = false;
}

// Seeding here replaces the state left by a SetSeed made before creation.
void UIParticleEmitter::OnCreate() { random_.Seed(settings.seed); }

void UIParticleEmitter::OnEnable() {
  EffectRegistry::Of(engine()).uiEmitters.Join(*this, registrySlot_);
  if (settings.burstOnEnable) Burst();
}

void UIParticleEmitter::OnDisable() {
  if (EffectRegistry* r = EffectRegistry::Find(engine())) r->uiEmitters.Leave(*this, registrySlot_);
  Clear();
}

void UIParticleEmitter::Update() {
  const Clock& clock = engine().clock();
  Advance(settings.useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void UIParticleEmitter::Advance(float dt) {
  // A step of 0, as on a stopped clock, neither moves nor lands anything; with nothing in flight
  // the provider is not called either.
  if (particles_.empty() || dt <= 0) return;
  const Vec2 target = TargetPoint();
  if (targetTransform_) fixedTarget_ = target;  // where to go on if the target object dies
  for (UIParticle& p : particles_) {
    p.age += dt;
    if (p.launched()) p.position = PathPoint(p, target);
  }
  Land(target);
}

Vec2 UIParticleEmitter::PathPoint(const UIParticle& p, Vec2 target) const noexcept {
  return Bezier(p.origin, p.bulge, target, p.progress());
}

void UIParticleEmitter::Land(Vec2 target) {
  landed_.clear();
  for (UIParticle& p : particles_) {
    if (!HasLanded(p)) continue;
    p.position = target;
    landed_.push_back(p.index);
  }
  if (landed_.empty()) return;
  // The test that filled landed_ also picks what is removed, so the two agree, and listeners see
  // particles() without the landed ones.
  std::erase_if(particles_, HasLanded);

  // Events last: a listener may burst again or destroy the emitter.
  const ObjectId self = objectId();
  // Counted by index because a Burst from a listener may reserve landed_ again and move its
  // storage.
  for (size_t i = 0; i < landed_.size(); ++i) {
    onParticleArrived.Raise(landed_[i], target);
    if (!IsAlive(self)) return;
  }
  // If a listener's Burst has refilled particles_, the event waits for those particles too.
  if (!awaitingAll_ || !particles_.empty()) return;
  // Lowered before the event, so that a Burst made by its listener can set the flag again and have
  // it kept.
  awaitingAll_ = false;
  onAllArrived.Raise();
  if (settings.destroyWhenDone && IsAlive(self)) engine().Destroy(gameObject());
}

}  // namespace hs
