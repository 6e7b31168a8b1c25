// particle_system.h: the particle system component and the engine step that advances them all.
//
// A ParticleSystem emits particles by the rules of its ParticlePreset and keeps them by value in a
// vector reserved to maxParticles, so a step allocates nothing. It draws no pixels: a renderer
// reads particles() (position, size, colour, age) and WorldPosition() after each frame.
//
// Play and stop:
//   Play()        starts a cycle: bursts fire at their times, the rates emit. On a system that is
//                 already playing it starts the cycle again (keeping the live particles), so an
//                 effect played at each hit bursts at each hit.
//   Stop(clear)   ends emission at once; the live particles finish their lives unless `clear`.
//   isPlaying()   from Play until Stop, or until a non-looping system has finished its cycle and
//                 its last particle has died. False right after Stop, even while particles remain.
//   isEmitting()  from Play until Stop or the end of a non-looping cycle.
//   isAlive()     while playing or while any particle remains.
// When a played (or emitted) system stops being alive, its stop action runs once: nothing,
// destroying its object at the end of the frame, or deactivating the object.
//
// Time: each frame the ParticleSystemsStep (Late phase, after every LateUpdate) advances every
// active system by the frame's scaled time, or by real time when the preset says useUnscaledTime.
// A time scale of 0 therefore freezes particles in place. Particles emitted during a step are born
// at age 0 at the end of it. The step hands every system a seed of its own from one seeded source,
// so the same seed and the same calls give the same particles, and effects never draw from the
// game's random source.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/effects/particle_preset.h"

namespace hs {

struct Particle {
  Vec3 position;  // in the system's simulation space: the object's local frame, or the world
  Vec3 velocity;  // units per second, in the same space
  float age = 0;  // seconds since birth
  float lifetime = 1;
  float startSize = 1;
  float size = 1;  // the start size times the size ramp at this age
  Rgba startColor;
  Rgba color;  // the start colour times the colour ramp at this age

  [[nodiscard]] float normalizedAge() const noexcept { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() { Configure(ParticlePreset{}); }
  explicit ParticleSystem(ParticlePreset preset) { Configure(std::move(preset)); }

  [[nodiscard]] const ParticlePreset& settings() const noexcept { return settings_; }
  // Replaces the settings. Live particles are cleared and storage is reserved for the new cap; a
  // playing system keeps playing with the new rules.
  void Configure(ParticlePreset preset);
  // Restarts the system's random draws from `seed`. Otherwise a system draws from the preset's seed,
  // or, when that is 0, from one the step hands it on creation.
  void SetSeed(uint64_t seed) noexcept { random_.Seed(seed); }

  void Play();
  void Stop(bool clear = false);
  // Removes every live particle; emission goes on if playing.
  void Clear() noexcept { particles_.clear(); }
  // Emits `count` particles now (up to the cap), whether playing or not.
  void Emit(int count);
  // Advances the system by `dt` seconds. The step calls it once a frame; a caller may use it to
  // run an effect ahead (prewarm) or to drive one outside the engine's frame.
  void Simulate(float dt);

  [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
  [[nodiscard]] bool isEmitting() const noexcept { return emitting_; }
  [[nodiscard]] bool isAlive() const noexcept { return playing_ || !particles_.empty(); }
  [[nodiscard]] size_t particleCount() const noexcept { return particles_.size(); }
  [[nodiscard]] std::span<const Particle> particles() const noexcept { return particles_; }
  // Seconds into the current cycle.
  [[nodiscard]] float time() const noexcept { return static_cast<float>(cycleTime_); }
  // Where the particle is in the world, whichever space the system simulates in.
  [[nodiscard]] Vec3 WorldPosition(const Particle& p) const noexcept;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AdvanceParticles(float dt);
  void AdvanceEmission(float dt);
  // Emits `count` particles at points spread evenly from `from` to `to` (world positions of the
  // emitter during this step; only world-space particles use them).
  void Spawn(int count, Vec3 from, Vec3 to);
  [[nodiscard]] Particle NewParticle(Vec3 emitterWorldPosition);
  void Restyle(Particle& p) const noexcept;
  void FinishIfDone();

  ParticlePreset settings_;
  std::vector<Particle> particles_;
  Random random_;
  double cycleTime_ = 0;  // seconds into the current cycle
  double owed_ = 0;       // fractional particles the rates have accrued but not yet emitted
  Vec3 lastEmitterPosition_{};
  bool playing_ = false;
  bool emitting_ = false;
  bool armed_ = false;  // played or emitted since the stop action last ran
  size_t registrySlot_ = static_cast<size_t>(-1);  // in EffectRegistry::particleSystems
};

// Advances every particle system of the engine once per frame, in creation order.
class ParticleSystemsStep final : public System {
 public:
  static constexpr uint64_t kDefaultSeed = 0x5eedef1ec75ULL;

  // The engine's step, added to the Late phase the first time it is asked for.
  [[nodiscard]] static ParticleSystemsStep& Of(Engine& engine);

  void Step(Engine& engine) override;
  // Every particle system registers itself when it is created.
  void Register(ParticleSystem& system) { systems_.emplace_back(&system); }
  // Restarts the seeds handed to new systems (a headless run seeds this with its run seed).
  void Seed(uint64_t seed) noexcept { seeds_.Seed(seed); }
  [[nodiscard]] uint64_t NextSeed() noexcept;

 private:
  std::vector<Ref<ParticleSystem>> systems_;
  Random seeds_{kDefaultSeed};
};

}  // namespace hs
