// particle_preset_json.cpp: the field-by-field reader of particle presets.
//
// Each value is read through the shared JsonReader, which checks the JSON type before reading, so
// nothing here throws, with exceptions on or off. A problem is reported as "file: path: rule", the
// path counting from the preset's name.
#include "platform/effects/particle_preset_json.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"

namespace hs {
namespace {

using json = nlohmann::json;
using Path = const std::string&;

// Builds the dotted path that a fault is reported under: "spark" and "base" give "spark.base", and
// each nested object adds one more part, as in "spark.emission.rateOverTime".
[[nodiscard]] std::string Join(const std::string& path, std::string_view key) {
  return path + "." + std::string(key);
}

// ---- values -------------------------------------------------------------------------------------
// Each reader records its fault in the reader and leaves `out` as it was.

void Float(JsonReader& r, const json& v, Path at, float& out) {
  if (const std::optional<float> f = r.FloatAt(v, at)) out = *f;
}

void Bool(JsonReader& r, const json& v, Path at, bool& out) {
  if (const std::optional<bool> b = r.BoolAt(v, at)) out = *b;
}

// A single number becomes a range whose ends are equal, so 0.3 reads as {0.3, 0.3}. The order of a
// pair is not checked here: [0.8, 0.4] is stored as written.
void Range(JsonReader& r, const json& v, Path at, FloatRange& out) {
  // JsonFloat is not given the reader, so a value that is no number records no fault here and the
  // pair form can still be tried.
  const std::optional<float> one = JsonFloat(v);
  if (one) {
    out = {*one, *one};
    return;
  }
  // The array and size tests must come first: indexing a const json value past its end is
  // undefined, and && stops before that happens.
  if (v.is_array() && v.size() == 2 && JsonFloat(v[0]) && JsonFloat(v[1])) {
    out = {*JsonFloat(v[0]), *JsonFloat(v[1])};
    return;
  }
  r.Fail(at, "must be a number or [min, max]");
}

// Reports a mismatch only through its return value, so Colors can try one form and then the other
// without leaving a fault behind. `out` is written only once every component has proved to be a
// number.
[[nodiscard]] bool AsColor(const json& v, Rgba& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // Alpha starts at 1 and the loop overwrites only the components given, so [1, 0.9, 0.4] becomes
  // {1, 0.9, 0.4, 1}. Values are not clamped to 0..1.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    const std::optional<float> f = JsonFloat(v[i]);
    if (!f) return false;
    c[i] = *f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

void Color(JsonReader& r, const json& v, Path at, Rgba& out) {
  if (!AsColor(v, out)) r.Fail(at, "must be [r, g, b] or [r, g, b, a]");
}

// The two forms cannot be confused: a colour has three or four elements and a range has two, so
// AsColor turns a range down by its size alone.
void Colors(JsonReader& r, const json& v, Path at, ColorRange& out) {
  Rgba one;
  if (AsColor(v, one)) {
    out = one;
    return;
  }
  // Both ends are read into locals, so a good first colour followed by a bad second one leaves
  // `out` untouched.
  Rgba lo, hi;
  if (v.is_array() && v.size() == 2 && AsColor(v[0], lo) && AsColor(v[1], hi)) {
    out = {lo, hi};
    return;
  }
  r.Fail(at, "must be a colour [r, g, b(, a)] or [colour, colour]");
}

void Vector(JsonReader& r, const json& v, Path at, Vec3& out) {
  if (v.is_array() && v.size() == 3 && JsonFloat(v[0]) && JsonFloat(v[1]) && JsonFloat(v[2])) {
    out = {*JsonFloat(v[0]), *JsonFloat(v[1]), *JsonFloat(v[2])};
    return;
  }
  r.Fail(at, "must be [x, y, z]");
}

// Serves both a burst's count and maxParticles, so zero is outside the bounds for either. The
// upper bound is itself an int, so a number within the bounds fits the cast.
void Count(JsonReader& r, const json& v, Path at, int& out) {
  if (const std::optional<int64_t> n = r.Int64At(v, at, 1, kMaxParticlesLimit)) out = static_cast<int>(*n);
}

// Turns a name into its enum value by position: for kShapeNames, "cone" is at index 2, and row 2
// holds EmitShape::Cone. `list` must therefore keep the order of `names`. N is deduced from the
// table, so a new row needs no change here.
template <class E, size_t N>
void Choice(JsonReader& r, const json& v, Path at, const std::pair<const char*, E> (&names)[N], E& out) {
  std::string_view list[N];
  for (size_t i = 0; i < N; ++i) list[i] = names[i].first;
  if (const std::optional<int> i = r.ChoiceAt(v, at, list)) out = names[static_cast<size_t>(*i)].second;
}

// ---- objects ------------------------------------------------------------------------------------

template <class T>
struct Field {
  std::string_view name;
  // A plain function pointer, so a table's lambdas can capture nothing; whatever they change has
  // to be reached through `out`.
  void (*read)(JsonReader& r, const json& value, Path at, T& out);
};

// Reads every member of `object` through the field of the same name; unknown names are faults, so
// a misspelt field is caught instead of silently keeping its default.
template <class T, size_t N>
void Fields(JsonReader& r, const json& object, Path at, const Field<T> (&fields)[N], T& out) {
  std::string_view names[N];
  for (size_t i = 0; i < N; ++i) names[i] = fields[i].name;
  // Names are checked before any value is read, so an object with an unknown name changes nothing
  // in `out`.
  if (!r.Known(object, at, names)) return;
  // Members come in the sorted order of their JSON keys, not in the table's order, so no field's
  // reader may rely on another having run. A field that is absent keeps what `out` already held,
  // which is how a base's values survive.
  for (const auto& [key, value] : object.items()) {
    for (const Field<T>& f : fields)
      if (f.name == key) f.read(r, value, Join(at, key), out);
    // Stops at the first fault. Fields read before it have already changed `out`, so a caller must
    // discard the object when the reader has failed.
    if (r.failed()) return;
  }
}

constexpr Field<FloatRamp> kRampFields[] = {
    {"from", [](JsonReader& r, const json& v, Path at, FloatRamp& x) { Float(r, v, at, x.from); }},
    {"to", [](JsonReader& r, const json& v, Path at, FloatRamp& x) { Float(r, v, at, x.to); }},
};

constexpr Field<ColorRamp> kColorRampFields[] = {
    {"from", [](JsonReader& r, const json& v, Path at, ColorRamp& x) { Color(r, v, at, x.from); }},
    {"to", [](JsonReader& r, const json& v, Path at, ColorRamp& x) { Color(r, v, at, x.to); }},
};

constexpr Field<ParticleBurst> kBurstFields[] = {
    {"time", [](JsonReader& r, const json& v, Path at, ParticleBurst& b) { Float(r, v, at, b.time); }},
    {"count", [](JsonReader& r, const json& v, Path at, ParticleBurst& b) { Count(r, v, at, b.count); }},
};

// The list replaces the bursts taken from the base and is not added to them; an empty list
// therefore removes them all.
void Bursts(JsonReader& r, const json& v, Path at, std::vector<ParticleBurst>& out) {
  if (!v.is_array()) return r.Fail(at, "must be a list of {\"time\", \"count\"}");
  // Each burst starts from ParticleBurst's defaults, so a field left out does not fall back to the
  // base's burst at the same index.
  std::vector<ParticleBurst> bursts(v.size());
  for (size_t i = 0; i < v.size() && !r.failed(); ++i) Fields(r, v[i], JsonReader::Index(at, i), kBurstFields, bursts[i]);
  if (!r.failed()) out = std::move(bursts);
}

// Emission is merged field by field: giving only "rateOverTime" keeps the bursts and
// rateOverDistance of the starting preset.
constexpr Field<EmissionSettings> kEmissionFields[] = {
    {"rateOverTime", [](JsonReader& r, const json& v, Path at, EmissionSettings& e) { Float(r, v, at, e.rateOverTime); }},
    {"rateOverDistance",
     [](JsonReader& r, const json& v, Path at, EmissionSettings& e) { Float(r, v, at, e.rateOverDistance); }},
    {"bursts", [](JsonReader& r, const json& v, Path at, EmissionSettings& e) { Bursts(r, v, at, e.bursts); }},
};

constexpr std::pair<const char*, EmitShape> kShapeNames[] = {
    {"point", EmitShape::Point}, {"sphere", EmitShape::Sphere}, {"cone", EmitShape::Cone}, {"box", EmitShape::Box}};
constexpr std::pair<const char*, ParticleSpace> kSpaceNames[] = {{"local", ParticleSpace::Local},
                                                                 {"world", ParticleSpace::World}};
constexpr std::pair<const char*, StopAction> kStopNames[] = {
    {"none", StopAction::None}, {"destroy", StopAction::Destroy}, {"disable", StopAction::Disable}};

// Every field is accepted whatever the "type", so "angle" on a "box" is read and stored without a
// fault here.
constexpr Field<ShapeSettings> kShapeFields[] = {
    {"type", [](JsonReader& r, const json& v, Path at, ShapeSettings& s) { Choice(r, v, at, kShapeNames, s.type); }},
    {"radius", [](JsonReader& r, const json& v, Path at, ShapeSettings& s) { Float(r, v, at, s.radius); }},
    {"angle", [](JsonReader& r, const json& v, Path at, ShapeSettings& s) { Float(r, v, at, s.angle); }},
    {"size", [](JsonReader& r, const json& v, Path at, ShapeSettings& s) { Vector(r, v, at, s.size); }},
    {"rotation", [](JsonReader& r, const json& v, Path at, ShapeSettings& s) { Vector(r, v, at, s.rotation); }},
};

void Seed(JsonReader& r, const json& v, Path at, uint64_t& out) {
  if (!v.is_number_unsigned()) return r.Fail(at, "must be a whole number >= 0");
  out = v.get<uint64_t>();
}

using P = ParticlePreset;
// "base" has a reader that does nothing, but its row must stay: Fields takes the known names from
// this table and would otherwise reject the key.
constexpr Field<P> kPresetFields[] = {
    {"base", [](JsonReader&, const json&, Path, P&) {}},  // applied first
    {"duration", [](JsonReader& r, const json& v, Path at, P& p) { Float(r, v, at, p.duration); }},
    {"looping", [](JsonReader& r, const json& v, Path at, P& p) { Bool(r, v, at, p.looping); }},
    {"startLifetime", [](JsonReader& r, const json& v, Path at, P& p) { Range(r, v, at, p.startLifetime); }},
    {"startSpeed", [](JsonReader& r, const json& v, Path at, P& p) { Range(r, v, at, p.startSpeed); }},
    {"startSize", [](JsonReader& r, const json& v, Path at, P& p) { Range(r, v, at, p.startSize); }},
    {"startColor", [](JsonReader& r, const json& v, Path at, P& p) { Colors(r, v, at, p.startColor); }},
    {"colorOverLifetime",
     [](JsonReader& r, const json& v, Path at, P& p) { Fields(r, v, at, kColorRampFields, p.colorOverLifetime); }},
    {"sizeOverLifetime",
     [](JsonReader& r, const json& v, Path at, P& p) { Fields(r, v, at, kRampFields, p.sizeOverLifetime); }},
    {"gravityModifier", [](JsonReader& r, const json& v, Path at, P& p) { Float(r, v, at, p.gravityModifier); }},
    {"simulationSpace",
     [](JsonReader& r, const json& v, Path at, P& p) { Choice(r, v, at, kSpaceNames, p.simulationSpace); }},
    {"maxParticles", [](JsonReader& r, const json& v, Path at, P& p) { Count(r, v, at, p.maxParticles); }},
    {"playOnAwake", [](JsonReader& r, const json& v, Path at, P& p) { Bool(r, v, at, p.playOnAwake); }},
    {"useUnscaledTime", [](JsonReader& r, const json& v, Path at, P& p) { Bool(r, v, at, p.useUnscaledTime); }},
    {"stopAction", [](JsonReader& r, const json& v, Path at, P& p) { Choice(r, v, at, kStopNames, p.stopAction); }},
    {"seed", [](JsonReader& r, const json& v, Path at, P& p) { Seed(r, v, at, p.seed); }},
    {"emission", [](JsonReader& r, const json& v, Path at, P& p) { Fields(r, v, at, kEmissionFields, p.emission); }},
    {"shape", [](JsonReader& r, const json& v, Path at, P& p) { Fields(r, v, at, kShapeFields, p.shape); }},
};

// The preset an entry starts from: its "base", else the library's preset of the same name.
void Starting(JsonReader& r, const json& entry, const std::string& name, const ParticlePresetLibrary& library,
              ParticlePreset& out) {
  // The defaults are the last fallback, kept when there is no "base" and the library has no preset
  // of this name.
  out = ParticlePreset{};
  const auto base = entry.find("base");
  if (base == entry.end()) {
    if (const ParticlePreset* same = library.Find(name)) out = *same;
    return;
  }
  // The type is tested first because get_ref throws when the value is not a string.
  if (!base->is_string()) return r.Fail(Join(name, "base"), "must be the name of a preset");
  const std::string& baseName = base->get_ref<const std::string&>();
  const ParticlePreset* from = library.Find(baseName);
  // Unlike a missing preset of the same name, a missing base is a fault. `library` does not yet
  // hold this document's entries, so a base that only the same document defines is not found.
  if (!from) return r.Fail(Join(name, "base"), "no preset named \"" + baseName + "\"");
  out = *from;
}

void Entry(JsonReader& r, const json& entry, const std::string& name, const ParticlePresetLibrary& before,
           ParticlePreset& out) {
  if (!entry.is_object()) return r.Fail(name, "must be an object");
  Starting(r, entry, name, before, out);
  // Must follow Starting, which overwrites the whole of `out` and would wipe the entry's own
  // fields.
  if (!r.failed()) Fields(r, entry, name, kPresetFields, out);
  if (r.failed()) return;
  // Checks the merged preset, so inherited values are held to the rules as well. The text in `e`
  // is appended right after the preset's name and a dot, so it has to begin with the field:
  // "startLifetime: must be > 0" becomes "effects.json: fire.startLifetime: must be > 0".
  if (auto e = ValidateParticlePreset(out); !e.empty()) r.FailWith(r.file() + ": " + name + "." + e);
}

}  // namespace

std::string LoadParticlePresets(std::string_view jsonText, std::string_view fileName,
                                ParticlePresetLibrary& library) {
  JsonReader reader{std::string(fileName), jsonText};
  // The comparison rebuilds the reader's whole message, file name and separator included. If that
  // format changed, the test would no longer match and the reader's general wording would be
  // returned.
  if (reader.failed()) {
    // A document that parses but is no object is a list of presets only by mistake: say so.
    return reader.error() == std::string(fileName) + ": " + std::string(JsonReader::kNotAnObjectAtTheTop)
               ? std::string(fileName) + ": must be an object of named presets"
               : reader.error();
  }
  // Bases and same-name defaults come from the library as it was, so the order of the entries
  // (which JSON objects do not keep) never matters; nothing is kept unless every entry reads.
  ParticlePresetLibrary result = library;
  for (const auto& [name, entry] : reader.root().items()) {
    ParticlePreset preset;
    Entry(reader, entry, name, library, preset);
    if (reader.failed()) return reader.error();
    result.Set(name, std::move(preset));
  }
  // The only write to the caller's library; each earlier return drops the working copy instead.
  library = std::move(result);
  return {};
}

}  // namespace hs
