// particle_preset.cpp: the rules a preset keeps, and the built-in presets.
#include "platform/effects/particle_preset.h"

#include <cmath>
#include <cstdio>

namespace hs {
namespace {

[[nodiscard]] bool Finite(float v) noexcept { return std::isfinite(v); }

[[nodiscard]] std::string RangeProblem(const char* field, FloatRange r, bool positive) {
  const std::string name = field;
  if (!Finite(r.min) || !Finite(r.max)) return name + ": must be a finite number";
  if (positive && r.min <= 0) return name + ": must be > 0";
  if (!positive && r.min < 0) return name + ": must be >= 0";
  if (r.min > r.max) return name + ": min must not exceed max";
  return {};
}

[[nodiscard]] bool ChannelsIn01(Rgba c) noexcept {
  for (float v : {c.r, c.g, c.b, c.a})
    if (!(v >= 0 && v <= 1)) return false;
  return true;
}

[[nodiscard]] std::string ColorsProblem(const ParticlePreset& p) {
  if (!ChannelsIn01(p.startColor.min) || !ChannelsIn01(p.startColor.max))
    return "startColor: channels must be in 0..1";
  if (!ChannelsIn01(p.colorOverLifetime.from) || !ChannelsIn01(p.colorOverLifetime.to))
    return "colorOverLifetime: channels must be in 0..1";
  return {};
}

[[nodiscard]] std::string EmissionProblem(const ParticlePreset& p) {
  const EmissionSettings& e = p.emission;
  if (!(e.rateOverTime >= 0) || !Finite(e.rateOverTime)) return "emission.rateOverTime: must be >= 0";
  if (!(e.rateOverDistance >= 0) || !Finite(e.rateOverDistance))
    return "emission.rateOverDistance: must be >= 0";
  for (size_t i = 0; i < e.bursts.size(); ++i) {
    const std::string at = "emission.bursts[" + std::to_string(i) + "].";
    const ParticleBurst& b = e.bursts[i];
    if (!(b.time >= 0 && b.time < p.duration)) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g", static_cast<double>(p.duration));
      return at + "time: must be >= 0 and < duration (" + limit + ")";
    }
    if (b.count < 1) return at + "count: must be >= 1";
  }
  return {};
}

[[nodiscard]] std::string ShapeProblem(const ShapeSettings& s) {
  if (!(s.radius >= 0) || !Finite(s.radius)) return "shape.radius: must be >= 0";
  if (!(s.angle >= 0 && s.angle < 90)) return "shape.angle: must be >= 0 and < 90";
  if (!(s.size.x >= 0 && s.size.y >= 0 && s.size.z >= 0) || !Finite(s.size.x + s.size.y + s.size.z))
    return "shape.size: must be >= 0";
  if (!Finite(s.rotation.x + s.rotation.y + s.rotation.z)) return "shape.rotation: must be finite";
  return {};
}

[[nodiscard]] std::string MainProblem(const ParticlePreset& p) {
  if (!(p.duration > 0) || !Finite(p.duration)) return "duration: must be > 0";
  if (auto e = RangeProblem("startLifetime", p.startLifetime, true); !e.empty()) return e;
  if (!Finite(p.startSpeed.min) || !Finite(p.startSpeed.max)) return "startSpeed: must be a finite number";
  if (p.startSpeed.min > p.startSpeed.max) return "startSpeed: min must not exceed max";
  if (auto e = RangeProblem("startSize", p.startSize, false); !e.empty()) return e;
  const FloatRamp& s = p.sizeOverLifetime;
  if (!(s.from >= 0 && s.to >= 0) || !Finite(s.from + s.to)) return "sizeOverLifetime: must be >= 0";
  if (!Finite(p.gravityModifier)) return "gravityModifier: must be a finite number";
  if (p.maxParticles < 1 || p.maxParticles > kMaxParticlesLimit)
    return "maxParticles: must be between 1 and " + std::to_string(kMaxParticlesLimit);
  return {};
}

// ---- the built-in presets -------------------------------------------------------------------
// Shape rotations of (-90, 0, 0) turn the cone's +z axis to point up.

ParticlePreset Fire() {
  ParticlePreset p;
  p.duration = 1;
  p.looping = true;
  p.startLifetime = {0.5f, 0.9f};
  p.startSpeed = {1.0f, 2.0f};
  p.startSize = {0.3f, 0.6f};
  p.startColor = {{1, 0.55f, 0.1f, 1}, {1, 0.8f, 0.25f, 1}};
  p.colorOverLifetime = {{1, 1, 1, 1}, {1, 0.3f, 0, 0}};
  p.sizeOverLifetime = {1, 0.3f};
  p.gravityModifier = -0.1f;  // flames drift up a little faster as they cool
  p.simulationSpace = ParticleSpace::World;
  p.maxParticles = 64;
  p.playOnAwake = false;
  p.emission.rateOverTime = 40;
  p.shape = {EmitShape::Cone, 0.3f, 15, {1, 1, 1}, {-90, 0, 0}};
  return p;
}

ParticlePreset Hit() {
  ParticlePreset p;
  p.duration = 0.3f;
  p.startLifetime = {0.2f, 0.4f};
  p.startSpeed = {3, 6};
  p.startSize = {0.1f, 0.25f};
  p.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  p.sizeOverLifetime = {1, 0.5f};
  p.gravityModifier = 0.5f;
  p.simulationSpace = ParticleSpace::World;
  p.maxParticles = 32;
  p.playOnAwake = false;
  p.emission.rateOverTime = 0;
  p.emission.bursts = {{0, 12}};
  p.shape = {EmitShape::Sphere, 0.1f, 25, {1, 1, 1}, {}};
  return p;
}

ParticlePreset Explosion() {
  ParticlePreset p;
  p.duration = 1;
  p.startLifetime = {0.5f, 1.0f};
  p.startSpeed = {6, 12};
  p.startSize = {0.5f, 1.2f};
  p.startColor = {{1, 0.45f, 0.05f, 1}, {1, 0.85f, 0.3f, 1}};
  p.colorOverLifetime = {{1, 1, 1, 1}, {0.3f, 0.3f, 0.3f, 0}};
  p.sizeOverLifetime = {1, 1.8f};
  p.gravityModifier = 0.3f;
  p.simulationSpace = ParticleSpace::World;
  p.maxParticles = 64;
  p.playOnAwake = true;                // the explosion's object plays as it is created...
  p.stopAction = StopAction::Destroy;  // ...and removes itself when the smoke is gone
  p.emission.rateOverTime = 0;
  p.emission.bursts = {{0, 40}};
  p.shape = {EmitShape::Sphere, 0.5f, 25, {1, 1, 1}, {}};
  return p;
}

ParticlePreset LevelUp() {
  ParticlePreset p;
  p.duration = 1;
  p.startLifetime = {0.8f, 1.2f};
  p.startSpeed = {1.0f, 2.5f};
  p.startSize = {0.15f, 0.3f};
  p.startColor = {{1, 0.85f, 0.2f, 1}, {1, 1, 0.6f, 1}};
  p.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  p.gravityModifier = -0.3f;
  p.simulationSpace = ParticleSpace::Local;  // the sparkles stay around their character
  p.maxParticles = 48;
  p.playOnAwake = false;
  p.useUnscaledTime = true;  // it plays while the skill cards hold the game at time scale 0
  p.emission.rateOverTime = 0;
  p.emission.bursts = {{0, 20}, {0.3f, 10}};
  p.shape = {EmitShape::Cone, 0.6f, 25, {1, 1, 1}, {-90, 0, 0}};
  return p;
}

ParticlePreset Trail() {
  ParticlePreset p;
  p.duration = 1;
  p.looping = true;
  p.startLifetime = 0.3f;
  p.startSpeed = 0;
  p.startSize = 0.25f;
  p.startColor = Rgba{1, 1, 1, 0.8f};
  p.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
  p.sizeOverLifetime = {1, 0};
  p.simulationSpace = ParticleSpace::World;  // left behind where the ball has been
  p.maxParticles = 64;
  p.playOnAwake = true;
  p.emission.rateOverTime = 0;
  p.emission.rateOverDistance = 8;
  return p;
}

}  // namespace

std::string ValidateParticlePreset(const ParticlePreset& preset) {
  if (auto e = MainProblem(preset); !e.empty()) return e;
  if (auto e = ColorsProblem(preset); !e.empty()) return e;
  if (auto e = EmissionProblem(preset); !e.empty()) return e;
  return ShapeProblem(preset.shape);
}

ParticlePresetLibrary ParticlePresetLibrary::BuiltIn() {
  ParticlePresetLibrary lib;
  lib.Set("fire", Fire());
  lib.Set("hit", Hit());
  lib.Set("explosion", Explosion());
  lib.Set("levelup", LevelUp());
  lib.Set("trail", Trail());
  return lib;
}

const ParticlePreset* ParticlePresetLibrary::Find(std::string_view name) const noexcept {
  const auto it = presets_.find(name);
  return it == presets_.end() ? nullptr : &it->second;
}

void ParticlePresetLibrary::Set(std::string name, ParticlePreset preset) {
  presets_.insert_or_assign(std::move(name), std::move(preset));
}

std::vector<std::string> ParticlePresetLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(presets_.size());
  for (const auto& entry : presets_) names.push_back(entry.first);
  return names;
}

}  // namespace hs
