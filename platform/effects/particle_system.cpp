// particle_system.cpp: emission, motion and retirement of particles, and the per-frame step.
#include "platform/effects/particle_system.h"

#include "platform/effects/effect_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hs {
namespace {

// Times are compared within the engine's kTimeEpsilon, as routine waits are: frame times add up in
// float, and thirty steps of 1/60 s must end a 0.5 s life on the thirtieth step every time. Owed
// particle counts carry the same float error, times the rate, so they get a slack of their own.
constexpr double kCountSlack = 1e-4;
// Shortest cycle simulated, so that a step never loops through cycles without end.
constexpr double kMinDuration = 1e-3;

[[nodiscard]] Vec3 RandomUnitVector(Random& r) {
  const float z = r.Range(-1.0f, 1.0f);
  const float phi = r.Range(0.0f, 2 * kPi);
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return {ring * std::cos(phi), ring * std::sin(phi), z};
}

struct Emission {
  Vec3 position;   // in the shape's frame
  Vec3 direction;  // unit length, in the shape's frame
};

[[nodiscard]] Emission SampleShape(const ShapeSettings& s, Random& r) {
  switch (s.type) {
    case EmitShape::Point:
      return {{}, RandomUnitVector(r)};
    case EmitShape::Sphere: {
      const Vec3 d = RandomUnitVector(r);
      return {d * (s.radius * std::cbrt(r.Value())), d};  // even over the ball's volume
    }
    case EmitShape::Cone: {
      // The further out on the base disc, the wider the angle: the classic spreading cone.
      const float phi = r.Range(0.0f, 2 * kPi);
      const float reach = std::sqrt(r.Value());
      const float tilt = s.angle * kDegToRad * reach;
      const Vec3 spoke{std::cos(phi), std::sin(phi), 0};
      return {spoke * (s.radius * reach),
              {std::sin(tilt) * spoke.x, std::sin(tilt) * spoke.y, std::cos(tilt)}};
    }
    case EmitShape::Box: {
      const Vec3 h = s.size * 0.5f;
      const float x = r.Range(-h.x, h.x);
      const float y = r.Range(-h.y, h.y);
      const float z = r.Range(-h.z, h.z);
      return {{x, y, z}, Vec3::Forward()};
    }
  }
  return {{}, Vec3::Forward()};
}

}  // namespace

// ---- ParticleSystem -----------------------------------------------------------------------------

void ParticleSystem::Configure(ParticlePreset preset) {
  settings_ = std::move(preset);
  settings_.maxParticles = std::clamp(settings_.maxParticles, 1, kMaxParticlesLimit);
  particles_.clear();
  particles_.reserve(static_cast<size_t>(settings_.maxParticles));
  if (settings_.seed != 0) random_.Seed(settings_.seed);
}

void ParticleSystem::OnCreate() {
  ParticleSystemsStep& step = ParticleSystemsStep::Of(engine());
  step.Register(*this);
  const uint64_t seed = step.NextSeed();  // drawn either way, so one preset's seed shifts no other
  if (settings_.seed == 0) random_.Seed(seed);
}

void ParticleSystem::OnEnable() {
  EffectRegistry::Of(engine()).particleSystems.Join(*this, registrySlot_);
  if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (EffectRegistry* r = EffectRegistry::Find(engine())) r->particleSystems.Leave(*this, registrySlot_);
  // A hidden effect is gone, not paused: showing the object again starts afresh.
  Stop(true);
  armed_ = false;
}

void ParticleSystem::Play() {
  if (!emitting_) owed_ = 0;  // a fresh start owes nothing; a restart keeps the rate's rhythm
  playing_ = true;
  emitting_ = true;
  armed_ = true;
  cycleTime_ = 0;
  lastEmitterPosition_ = transform().position();
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  owed_ = 0;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  armed_ = true;
  const Vec3 here = transform().position();
  Spawn(count, here, here);
}

void ParticleSystem::Simulate(float dt) {
  if (dt > 0) {
    AdvanceParticles(dt);
    if (emitting_) AdvanceEmission(dt);
  }
  FinishIfDone();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const noexcept {
  return settings_.simulationSpace == ParticleSpace::World ? p.position
                                                           : transform().TransformPoint(p.position);
}

void ParticleSystem::AdvanceParticles(float dt) {
  for (Particle& p : particles_) p.age += dt;
  std::erase_if(particles_, [](const Particle& p) {
    return static_cast<double>(p.age) >= static_cast<double>(p.lifetime) - kTimeEpsilon;
  });
  // Gravity pulls down in the world; local particles feel it in their object's frame.
  Vec3 gravity{0, -kGravity * settings_.gravityModifier, 0};
  if (settings_.simulationSpace == ParticleSpace::Local) gravity = Inverse(transform().rotation()) * gravity;
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    Restyle(p);
  }
}

void ParticleSystem::AdvanceEmission(float dt) {
  const Vec3 from = lastEmitterPosition_;
  const Vec3 to = transform().position();
  lastEmitterPosition_ = to;
  owed_ += static_cast<double>(settings_.emission.rateOverDistance) * Distance(from, to);

  const double duration = std::max(static_cast<double>(settings_.duration), kMinDuration);
  double remaining = dt;
  while (remaining > 0 && emitting_) {
    const double begin = cycleTime_;
    const double end = std::min(begin + remaining, duration);
    for (const ParticleBurst& b : settings_.emission.bursts)
      if (b.time >= begin && b.time < end) Spawn(b.count, to, to);
    owed_ += static_cast<double>(settings_.emission.rateOverTime) * (end - begin);
    remaining -= end - begin;
    cycleTime_ = end;
    if (cycleTime_ >= duration - kTimeEpsilon) {
      if (settings_.looping) {
        cycleTime_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  // Rate particles are spread along the path the emitter took this step, so a fast trail has no gaps.
  const double due = std::floor(owed_ + kCountSlack);
  owed_ = std::max(0.0, owed_ - due);
  if (due >= 1) Spawn(static_cast<int>(std::min(due, static_cast<double>(kMaxParticlesLimit))), from, to);
}

void ParticleSystem::Spawn(int count, Vec3 from, Vec3 to) {
  const size_t cap = static_cast<size_t>(settings_.maxParticles);
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    const float along = static_cast<float>(i + 1) / static_cast<float>(count);
    particles_.push_back(NewParticle(Lerp(from, to, along)));
  }
}

Particle ParticleSystem::NewParticle(Vec3 emitterWorldPosition) {
  const ParticlePreset& s = settings_;
  Particle p;
  p.lifetime = random_.Range(s.startLifetime.min, s.startLifetime.max);
  const float speed = random_.Range(s.startSpeed.min, s.startSpeed.max);
  p.startSize = random_.Range(s.startSize.min, s.startSize.max);
  p.startColor = Lerp(s.startColor.min, s.startColor.max, random_.Value());
  const Emission e = SampleShape(s.shape, random_);
  const Quat shapeTurn = Quat::Euler(s.shape.rotation);
  Vec3 position = shapeTurn * e.position;
  Vec3 direction = shapeTurn * e.direction;
  if (s.simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    position = t.TransformPoint(position) + (emitterWorldPosition - t.position());
    direction = t.rotation() * direction;
  }
  p.position = position;
  p.velocity = direction * speed;
  Restyle(p);
  return p;
}

void ParticleSystem::Restyle(Particle& p) const noexcept {
  const float t = Clamp01(p.normalizedAge());
  const FloatRamp& size = settings_.sizeOverLifetime;
  p.size = p.startSize * Lerp(size.from, size.to, t);
  p.color = p.startColor * Lerp(settings_.colorOverLifetime.from, settings_.colorOverLifetime.to, t);
}

void ParticleSystem::FinishIfDone() {
  // A non-looping system plays on after its cycle until its last particle has died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
  if (!armed_ || isAlive()) return;
  armed_ = false;
  switch (settings_.stopAction) {
    case StopAction::None:
      break;
    case StopAction::Destroy:
      engine().Destroy(gameObject());
      break;
    case StopAction::Disable:
      gameObject().SetActive(false);
      break;
  }
}

// ---- ParticleSystemsStep ------------------------------------------------------------------------

ParticleSystemsStep& ParticleSystemsStep::Of(Engine& engine) {
  if (auto* step = engine.GetSystem<ParticleSystemsStep>()) return *step;
  return engine.AddSystem(SystemPhase::Late, std::make_unique<ParticleSystemsStep>());
}

void ParticleSystemsStep::Step(Engine& engine) {
  const float scaled = engine.clock().deltaTime();
  const float real = engine.clock().unscaledDeltaTime();
  // Systems created by a stop action or a hook during this pass wait for the next frame.
  const size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i) {
    ParticleSystem* ps = systems_[i].Get();
    if (!ps || !ps->isActiveAndEnabled()) continue;
    ps->Simulate(ps->settings().useUnscaledTime ? real : scaled);
  }
  std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

uint64_t ParticleSystemsStep::NextSeed() noexcept {
  const uint64_t high = seeds_.Next();
  return (high << 32) | seeds_.Next();
}

}  // namespace hs
