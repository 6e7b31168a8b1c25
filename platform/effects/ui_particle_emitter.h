// ui_particle_emitter.h: HUD particles that burst from a screen point and fly into a target.
//
// The emitter sits on a HUD object; its transform's x and y are its screen position in pixels (the
// HUD canvas lays its children out in screen pixels). A burst sends `burstCount` particles off from
// there, one every `launchInterval` seconds (all at once when 0). Each flies a curved path: it
// bulges out towards a random point up to `spread` pixels away and then homes in on the target,
// landing on it exactly `travelTime` seconds after it set off. The target is read every step, so a
// moving target is followed; it is a fixed screen point, a transform's screen position (the last
// one read, once that object is gone), or a function that gives the point.
//
// onParticleArrived(i, point) is raised as particle i (0-based within its burst) lands on `point`,
// and onAllArrived once when the last particle of a burst has landed (a HUD label can punch per coin
// and settle at the end). With destroyWhenDone the emitter's object is destroyed after that.
// Emitters run in scaled time, or in real time with useUnscaledTime, so a result panel shown while
// the game is paused still plays its burst.
//
// The renderer draws particles() whose age is >= 0 (the others wait for their launch) at their
// position with the settings' size and colour. Paths are drawn from the emitter's own seeded
// source: the same seed gives the same paths.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/random.h"
#include "platform/effects/particle_preset.h"
#include "platform/effects/rgba.h"

namespace hs {

struct UIParticle {
  Vec2 origin;    // where it set off, in screen pixels
  Vec2 bulge;     // the control point its path bends through
  Vec2 position;  // where it is now
  float age = 0;  // seconds since it set off; negative while waiting for its launch
  float travelTime = 1;
  int index = 0;  // its place in its burst

  [[nodiscard]] bool launched() const noexcept { return age >= 0; }
  [[nodiscard]] float progress() const noexcept { return travelTime > 0 ? Clamp01(age / travelTime) : 1; }
};

struct UIParticleSettings {
  int burstCount = 10;
  FloatRange travelTime{0.6f};  // seconds from launch to landing, drawn per particle
  float launchInterval = 0;     // seconds between the launches of one burst
  float spread = 80;            // pixels: how far a path may bulge away from the straight line
  float size = 24;              // pixels
  Rgba color;
  bool useUnscaledTime = false;
  bool burstOnEnable = true;  // bursts each time the object is shown
  bool destroyWhenDone = false;
  uint64_t seed = 0x71e5eedULL;
};

class UIParticleEmitter final : public Component {
 public:
  UIParticleEmitter() = default;
  explicit UIParticleEmitter(UIParticleSettings s) : settings(s) {}

  // Read when the emitter is created (a template's build may set them); may change at any time.
  UIParticleSettings settings;
  // Restarts the path draws from `seed` (the emitter starts from settings.seed).
  void SetSeed(uint64_t seed) noexcept { random_.Seed(seed); }

  void SetTarget(Vec2 screenPoint);
  void SetTarget(Transform& target);
  void SetTarget(std::function<Vec2()> provider);
  // The point particles fly to at this moment.
  [[nodiscard]] Vec2 TargetPoint() const;
  // The emitter's own screen position.
  [[nodiscard]] Vec2 OriginPoint() const noexcept;

  // Sends off `settings.burstCount` particles, or `count`. A burst during another adds to it; the
  // all-arrived event waits for every particle in flight.
  void Burst() { Burst(settings.burstCount); }
  void Burst(int count);
  // Drops every particle without raising any event.
  void Clear() noexcept;
  // Advances by `dt` seconds: moves, lands and reports. Update calls it with the frame's time.
  void Advance(float dt);

  [[nodiscard]] std::span<const UIParticle> particles() const noexcept { return particles_; }
  [[nodiscard]] bool isBusy() const noexcept { return !particles_.empty(); }

  EventList<int, Vec2> onParticleArrived;
  Event onAllArrived;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  [[nodiscard]] Vec2 PathPoint(const UIParticle& p, Vec2 target) const noexcept;
  void Land(Vec2 target);

  std::vector<UIParticle> particles_;
  std::vector<int> landed_;  // indices landed in this step, reported after the list is settled
  Random random_;
  Vec2 fixedTarget_{};
  Ref<Transform> targetTransform_;
  std::function<Vec2()> targetProvider_;
  bool awaitingAll_ = false;
  size_t registrySlot_ = static_cast<size_t>(-1);  // in EffectRegistry::uiEmitters
};

}  // namespace hs
