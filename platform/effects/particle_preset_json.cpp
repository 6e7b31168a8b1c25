// particle_preset_json.cpp: the field-by-field reader of particle presets.
//
// Each reader checks the JSON type before reading a value, so nothing here throws, with exceptions
// on or off. A problem is reported as "path: rule", the path counting from the preset's name.
#include "platform/effects/particle_preset_json.h"
#include "platform/json/bounded_json.h"


#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hs {
namespace {

using json = nlohmann::json;

[[nodiscard]] std::string At(const std::string& path, std::string_view rule) {
  return path + ": " + std::string(rule);
}

[[nodiscard]] std::string Join(const std::string& path, std::string_view key) {
  return path + "." + std::string(key);
}

// ---- values -------------------------------------------------------------------------------------

[[nodiscard]] bool AsFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

std::string Float(const json& v, const std::string& at, float& out) {
  return AsFloat(v, out) ? std::string() : At(at, "must be a number");
}

std::string Bool(const json& v, const std::string& at, bool& out) {
  if (!v.is_boolean()) return At(at, "must be true or false");
  out = v.get<bool>();
  return {};
}

std::string Range(const json& v, const std::string& at, FloatRange& out) {
  float lo = 0, hi = 0;
  if (AsFloat(v, lo)) {
    out = {lo, lo};
    return {};
  }
  if (v.is_array() && v.size() == 2 && AsFloat(v[0], lo) && AsFloat(v[1], hi)) {
    out = {lo, hi};
    return {};
  }
  return At(at, "must be a number or [min, max]");
}

[[nodiscard]] bool AsColor(const json& v, Rgba& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i)
    if (!AsFloat(v[i], c[i])) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

std::string Color(const json& v, const std::string& at, Rgba& out) {
  return AsColor(v, out) ? std::string() : At(at, "must be [r, g, b] or [r, g, b, a]");
}

std::string Colors(const json& v, const std::string& at, ColorRange& out) {
  Rgba one;
  if (AsColor(v, one)) {
    out = one;
    return {};
  }
  Rgba lo, hi;
  if (v.is_array() && v.size() == 2 && AsColor(v[0], lo) && AsColor(v[1], hi)) {
    out = {lo, hi};
    return {};
  }
  return At(at, "must be a colour [r, g, b(, a)] or [colour, colour]");
}

std::string Vector(const json& v, const std::string& at, Vec3& out) {
  float x = 0, y = 0, z = 0;
  if (v.is_array() && v.size() == 3 && AsFloat(v[0], x) && AsFloat(v[1], y) && AsFloat(v[2], z)) {
    out = {x, y, z};
    return {};
  }
  return At(at, "must be [x, y, z]");
}

// A whole number in [lo, hi]; `rule` names the range in the message.
std::string Whole(const json& v, const std::string& at, int lo, int hi, int& out) {
  const std::string rule =
      "must be a whole number between " + std::to_string(lo) + " and " + std::to_string(hi);
  if (!v.is_number_integer()) return At(at, rule);
  const int64_t n =
      v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX} ? INT64_MAX : v.get<int64_t>();
  if (n < lo || n > hi) return At(at, rule);
  out = static_cast<int>(n);
  return {};
}

template <class E, size_t N>
std::string Choice(const json& v, const std::string& at, const std::pair<const char*, E> (&names)[N],
                   E& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    for (const auto& [name, value] : names)
      if (s == name) {
        out = value;
        return {};
      }
  }
  std::string rule = "must be one of";
  for (size_t i = 0; i < N; ++i) rule += std::string(i ? ", \"" : " \"") + names[i].first + "\"";
  return At(at, rule);
}

// ---- objects ------------------------------------------------------------------------------------

using Path = const std::string&;

template <class T>
struct Field {
  std::string_view name;
  std::string (*read)(const json& value, const std::string& at, T& out);
};

// Reads every member of `object` through the field of the same name; unknown names are errors, so a
// misspelt field is caught instead of silently keeping its default.
template <class T, size_t N>
std::string Fields(const json& object, const std::string& at, const Field<T> (&fields)[N], T& out) {
  if (!object.is_object()) return At(at, "must be an object");
  for (const auto& [key, value] : object.items()) {
    const Field<T>* field = nullptr;
    for (const Field<T>& f : fields)
      if (f.name == key) field = &f;
    if (!field) return At(Join(at, key), "unknown field");
    if (auto e = field->read(value, Join(at, key), out); !e.empty()) return e;
  }
  return {};
}

constexpr Field<FloatRamp> kRampFields[] = {
    {"from", [](const json& v, Path at, FloatRamp& r) { return Float(v, at, r.from); }},
    {"to", [](const json& v, Path at, FloatRamp& r) { return Float(v, at, r.to); }},
};

constexpr Field<ColorRamp> kColorRampFields[] = {
    {"from", [](const json& v, Path at, ColorRamp& r) { return Color(v, at, r.from); }},
    {"to", [](const json& v, Path at, ColorRamp& r) { return Color(v, at, r.to); }},
};

constexpr Field<ParticleBurst> kBurstFields[] = {
    {"time", [](const json& v, Path at, ParticleBurst& b) { return Float(v, at, b.time); }},
    {"count",
     [](const json& v, Path at, ParticleBurst& b) { return Whole(v, at, 1, kMaxParticlesLimit, b.count); }},
};

std::string Bursts(const json& v, Path at, std::vector<ParticleBurst>& out) {
  if (!v.is_array()) return At(at, "must be an array of {\"time\", \"count\"}");
  std::vector<ParticleBurst> bursts(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    if (auto e = Fields(v[i], at + "[" + std::to_string(i) + "]", kBurstFields, bursts[i]); !e.empty())
      return e;
  out = std::move(bursts);
  return {};
}

constexpr Field<EmissionSettings> kEmissionFields[] = {
    {"rateOverTime",
     [](const json& v, Path at, EmissionSettings& e) { return Float(v, at, e.rateOverTime); }},
    {"rateOverDistance",
     [](const json& v, Path at, EmissionSettings& e) { return Float(v, at, e.rateOverDistance); }},
    {"bursts", [](const json& v, Path at, EmissionSettings& e) { return Bursts(v, at, e.bursts); }},
};

constexpr std::pair<const char*, EmitShape> kShapeNames[] = {{"point", EmitShape::Point},
                                                             {"sphere", EmitShape::Sphere},
                                                             {"cone", EmitShape::Cone},
                                                             {"box", EmitShape::Box}};
constexpr std::pair<const char*, ParticleSpace> kSpaceNames[] = {{"local", ParticleSpace::Local},
                                                                 {"world", ParticleSpace::World}};
constexpr std::pair<const char*, StopAction> kStopNames[] = {
    {"none", StopAction::None}, {"destroy", StopAction::Destroy}, {"disable", StopAction::Disable}};

constexpr Field<ShapeSettings> kShapeFields[] = {
    {"type", [](const json& v, Path at, ShapeSettings& s) { return Choice(v, at, kShapeNames, s.type); }},
    {"radius", [](const json& v, Path at, ShapeSettings& s) { return Float(v, at, s.radius); }},
    {"angle", [](const json& v, Path at, ShapeSettings& s) { return Float(v, at, s.angle); }},
    {"size", [](const json& v, Path at, ShapeSettings& s) { return Vector(v, at, s.size); }},
    {"rotation", [](const json& v, Path at, ShapeSettings& s) { return Vector(v, at, s.rotation); }},
};

std::string Seed(const json& v, Path at, uint64_t& out) {
  if (!v.is_number_unsigned()) return At(at, "must be a whole number >= 0");
  out = v.get<uint64_t>();
  return {};
}

using P = ParticlePreset;
constexpr Field<P> kPresetFields[] = {
    {"base", [](const json&, Path, P&) { return std::string(); }},  // applied first
    {"duration", [](const json& v, Path at, P& p) { return Float(v, at, p.duration); }},
    {"looping", [](const json& v, Path at, P& p) { return Bool(v, at, p.looping); }},
    {"startLifetime", [](const json& v, Path at, P& p) { return Range(v, at, p.startLifetime); }},
    {"startSpeed", [](const json& v, Path at, P& p) { return Range(v, at, p.startSpeed); }},
    {"startSize", [](const json& v, Path at, P& p) { return Range(v, at, p.startSize); }},
    {"startColor", [](const json& v, Path at, P& p) { return Colors(v, at, p.startColor); }},
    {"colorOverLifetime",
     [](const json& v, Path at, P& p) { return Fields(v, at, kColorRampFields, p.colorOverLifetime); }},
    {"sizeOverLifetime",
     [](const json& v, Path at, P& p) { return Fields(v, at, kRampFields, p.sizeOverLifetime); }},
    {"gravityModifier", [](const json& v, Path at, P& p) { return Float(v, at, p.gravityModifier); }},
    {"simulationSpace",
     [](const json& v, Path at, P& p) { return Choice(v, at, kSpaceNames, p.simulationSpace); }},
    {"maxParticles",
     [](const json& v, Path at, P& p) { return Whole(v, at, 1, kMaxParticlesLimit, p.maxParticles); }},
    {"playOnAwake", [](const json& v, Path at, P& p) { return Bool(v, at, p.playOnAwake); }},
    {"useUnscaledTime", [](const json& v, Path at, P& p) { return Bool(v, at, p.useUnscaledTime); }},
    {"stopAction", [](const json& v, Path at, P& p) { return Choice(v, at, kStopNames, p.stopAction); }},
    {"seed", [](const json& v, Path at, P& p) { return Seed(v, at, p.seed); }},
    {"emission", [](const json& v, Path at, P& p) { return Fields(v, at, kEmissionFields, p.emission); }},
    {"shape", [](const json& v, Path at, P& p) { return Fields(v, at, kShapeFields, p.shape); }},
};

// The preset an entry starts from: its "base", else the library's preset of the same name.
std::string Starting(const json& entry, const std::string& name, const ParticlePresetLibrary& library,
                     ParticlePreset& out) {
  out = ParticlePreset{};
  const auto base = entry.find("base");
  if (base == entry.end()) {
    if (const ParticlePreset* same = library.Find(name)) out = *same;
    return {};
  }
  if (!base->is_string()) return At(Join(name, "base"), "must be the name of a preset");
  const std::string& baseName = base->get_ref<const std::string&>();
  const ParticlePreset* from = library.Find(baseName);
  if (!from) return At(Join(name, "base"), "no preset named \"" + baseName + "\"");
  out = *from;
  return {};
}

std::string Entry(const json& entry, const std::string& name, const ParticlePresetLibrary& before,
                  ParticlePreset& out) {
  if (!entry.is_object()) return At(name, "must be an object");
  if (auto e = Starting(entry, name, before, out); !e.empty()) return e;
  if (auto e = Fields(entry, name, kPresetFields, out); !e.empty()) return e;
  if (auto e = ValidateParticlePreset(out); !e.empty()) return name + "." + e;
  return {};
}

}  // namespace

std::string LoadParticlePresets(std::string_view jsonText, std::string_view fileName,
                                ParticlePresetLibrary& library) {
  const std::string file(fileName);
  const BoundedJson parsed = ParseBoundedJson(jsonText, kContentJsonLimits);
  if (!parsed.ok()) return At(file, parsed.problem);
  const json& doc = parsed.value;
  if (!doc.is_object()) return At(file, "must be an object of named presets");
  // Bases and same-name defaults come from the library as it was, so the order of the entries
  // (which JSON objects do not keep) never matters; nothing is kept unless every entry reads.
  ParticlePresetLibrary result = library;
  for (const auto& [name, entry] : doc.items()) {
    ParticlePreset preset;
    if (auto e = Entry(entry, name, library, preset); !e.empty()) return At(file, e);
    result.Set(name, std::move(preset));
  }
  library = std::move(result);
  return {};
}

}  // namespace hs
