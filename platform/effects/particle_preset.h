// particle_preset.h: the plain-data description of a particle effect, the rules it must keep, and
// the library of named presets (built in, then overridden or extended by content).
//
// A preset says everything a ParticleSystem needs: how long one cycle lasts and whether it loops,
// the ranges each new particle draws its lifetime, speed, size and colour from, how colour and size
// change over a particle's life, gravity, the space particles live in, the cap on live particles,
// the emission (rates and timed bursts) and the shape particles leave from. Content describes its
// effects with these fields (see particle_preset_json.h); code may build presets directly too.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/effects/rgba.h"

namespace hs {

// Where particles live once emitted. Local: they move with the emitting object (sparkles around a
// character). World: they stay where they were born while the emitter moves on (flames behind a
// walking enemy, trails).
enum class ParticleSpace { Local, World };

enum class EmitShape {
  Point,   // from the emitter's origin, in every direction
  Sphere,  // from inside a ball of `radius`, straight outwards
  Cone,    // from a disc of `radius` across the shape's +z axis, spreading up to `angle` off it
  Box,     // from inside a box of `size`, along the shape's +z axis
};

// What happens to the object once a played system has stopped and its last particle is gone.
enum class StopAction { None, Destroy, Disable };

// A value drawn uniformly between min and max (both included) for each new particle.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // implicit: a constant is a range
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  constexpr bool operator==(const FloatRange&) const = default;
};

// A colour drawn between two colours (one uniform blend per particle).
struct ColorRange {
  Rgba min, max;
  constexpr ColorRange() = default;
  constexpr ColorRange(Rgba both) : min(both), max(both) {}  // implicit: one colour is a range
  constexpr ColorRange(Rgba lo, Rgba hi) : min(lo), max(hi) {}
  constexpr bool operator==(const ColorRange&) const = default;
};

// A value that runs linearly from `from` at birth to `to` at the end of a particle's life.
struct FloatRamp {
  float from = 1, to = 1;
  constexpr bool operator==(const FloatRamp&) const = default;
};
struct ColorRamp {
  Rgba from, to;
  constexpr bool operator==(const ColorRamp&) const = default;
};

// `count` particles at once when the cycle reaches `time` seconds.
struct ParticleBurst {
  float time = 0;
  int count = 1;
  constexpr bool operator==(const ParticleBurst&) const = default;
};

struct EmissionSettings {
  float rateOverTime = 10;     // particles per second while emitting
  float rateOverDistance = 0;  // particles per world unit the emitter moves while emitting
  std::vector<ParticleBurst> bursts;
  bool operator==(const EmissionSettings&) const = default;
};

struct ShapeSettings {
  EmitShape type = EmitShape::Point;
  float radius = 0;    // sphere and cone
  float angle = 25;    // cone: degrees off its axis, in [0, 90)
  Vec3 size{1, 1, 1};  // box
  Vec3 rotation{};     // Euler degrees turning the shape within the emitting object
  constexpr bool operator==(const ShapeSettings&) const = default;
};

inline constexpr int kMaxParticlesLimit = 10000;

struct ParticlePreset {
  // One cycle, in seconds; bursts are timed within it. A looping system starts the next cycle at
  // once; another stops emitting at the end of its first.
  float duration = 1;
  bool looping = false;
  FloatRange startLifetime{1};
  FloatRange startSpeed{1};
  FloatRange startSize{0.5f};
  ColorRange startColor{};
  ColorRamp colorOverLifetime{};  // multiplies the start colour
  FloatRamp sizeOverLifetime{};   // multiplies the start size
  float gravityModifier = 0;      // times 9.81 units/s² downwards in the world
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 100;        // emissions beyond this many live particles are dropped
  bool playOnAwake = true;       // plays each time the object becomes active
  bool useUnscaledTime = false;  // runs in real time (keeps moving while the game is paused)
  StopAction stopAction = StopAction::None;
  EmissionSettings emission{};
  ShapeSettings shape{};
  uint64_t seed = 0;  // 0: the effects step hands the system a seed of its own
  bool operator==(const ParticlePreset&) const = default;
};

inline constexpr float kGravity = 9.81f;

// The first rule the preset breaks, as "field: rule" ("startLifetime: must be > 0"), or "" when it
// keeps them all. The JSON loader and the in-code presets are checked by the same rules.
[[nodiscard]] std::string ValidateParticlePreset(const ParticlePreset& preset);

// Named presets. The built-in library holds "fire", "hit", "explosion", "levelup" and "trail";
// content may replace them or add more (LoadParticlePresets).
class ParticlePresetLibrary {
 public:
  [[nodiscard]] static ParticlePresetLibrary BuiltIn();

  // The preset of that name, or nullptr. The pointer lives as long as the library; setting the same
  // name again changes what it points at.
  [[nodiscard]] const ParticlePreset* Find(std::string_view name) const noexcept;
  void Set(std::string name, ParticlePreset preset);
  [[nodiscard]] std::vector<std::string> Names() const;
  [[nodiscard]] size_t size() const noexcept { return presets_.size(); }
  // The same names with the same presets.
  bool operator==(const ParticlePresetLibrary&) const = default;

 private:
  std::map<std::string, ParticlePreset, std::less<>> presets_;
};

}  // namespace hs
