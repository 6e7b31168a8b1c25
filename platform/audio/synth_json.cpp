// synth_json.cpp: the effect format (see the header) into checked synthesis parameters.
#include "platform/audio/synth_json.h"
#include "platform/json/bounded_json.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

namespace hs {

namespace {

using nlohmann::json;

std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Reads fields of JSON objects, keeping the first fault as "path: what".
class Reader {
 public:
  std::string error;

  bool Fail(const std::string& path, std::string_view what) {
    if (error.empty()) error = (path.empty() ? std::string("(top)") : path) + ": " + std::string(what);
    return false;
  }

  bool Object(const json& value, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!value.is_object()) return Fail(path, "must be an object");
    for (const auto& item : value.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || item.key() == k;
      if (ok) continue;
      std::string list;
      for (std::string_view k : known) list.append(list.empty() ? "" : ", ").append(k);
      return Fail(Join(path, item.key()), "unknown field (known: " + list + ")");
    }
    return true;
  }

  bool String(const json& obj, std::string_view key, const std::string& path, std::string& out, bool required) {
    const auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "required");
    if (!it->is_string()) return Fail(Join(path, key), "must be a string");
    out = it->get<std::string>();
    return true;
  }

  bool Number(const json& obj, std::string_view key, const std::string& path, float& out, bool required) {
    const auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "required");
    if (!it->is_number()) return Fail(Join(path, key), "must be a number");
    const auto wide = it->get<double>();
    if (!(std::abs(wide) <= std::numeric_limits<float>::max())) return Fail(Join(path, key), "is out of range");
    out = static_cast<float>(wide);
    return true;
  }

  bool Whole(const json& obj, std::string_view key, const std::string& path, int64_t lo, int64_t hi, int64_t& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer()) return Fail(Join(path, key), "must be a whole number");
    const bool tooLarge = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi);
    if (tooLarge || it->get<int64_t>() < lo || it->get<int64_t>() > hi)
      return Fail(Join(path, key), "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = it->get<int64_t>();
    return true;
  }

  bool WaveformField(const json& obj, std::string_view key, const std::string& path, Waveform& out, bool required) {
    std::string name;
    if (!String(obj, key, path, name, required)) return false;
    if (!obj.contains(key)) return true;  // optional and absent: keeps the default
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
      if (ToString(w) == name) {
        out = w;
        return true;
      }
    }
    return Fail(Join(path, key), "'" + name + "' is not one of sine, square, triangle, saw, noise");
  }
};

bool ReadEnvelope(Reader& r, const json& v, Envelope& e) {
  return r.Object(v, "envelope", {"attack", "decay", "sustain", "release"}) &&
         r.Number(v, "attack", "envelope", e.attack, false) && r.Number(v, "decay", "envelope", e.decay, false) &&
         r.Number(v, "sustain", "envelope", e.sustain, false) &&
         r.Number(v, "release", "envelope", e.release, false);
}

bool ReadSecond(Reader& r, const json& v, SecondTone& t) {
  if (!r.Object(v, "second", {"waveform", "startFrequency", "endFrequency", "delay", "level"})) return false;
  if (!r.WaveformField(v, "waveform", "second", t.waveform, false) ||
      !r.Number(v, "startFrequency", "second", t.startFrequency, true))
    return false;
  t.endFrequency = t.startFrequency;
  return r.Number(v, "endFrequency", "second", t.endFrequency, false) &&
         r.Number(v, "delay", "second", t.delay, false) && r.Number(v, "level", "second", t.level, false);
}

bool ReadSweep(Reader& r, const json& v, Sweep& out) {
  std::string name = "exponential";
  if (!r.String(v, "sweep", "", name, false)) return false;
  if (name == "exponential" || name == "linear") {
    out = name == "linear" ? Sweep::Linear : Sweep::Exponential;
    return true;
  }
  return r.Fail("sweep", "'" + name + "' is not one of exponential, linear");
}

bool ReadTone(Reader& r, const json& v, SynthParams& p) {
  int64_t rate = p.sampleRate;
  if (!r.String(v, "name", "", p.name, true) || !r.Whole(v, "sampleRate", "", 1, 1000000, rate) ||
      !r.WaveformField(v, "waveform", "", p.waveform, true) || !r.Number(v, "duty", "", p.duty, false) ||
      !r.Number(v, "startFrequency", "", p.startFrequency, true))
    return false;
  p.sampleRate = static_cast<int>(rate);
  p.endFrequency = p.startFrequency;
  return r.Number(v, "endFrequency", "", p.endFrequency, false) && ReadSweep(r, v, p.sweep) &&
         r.Number(v, "duration", "", p.duration, true) && r.Number(v, "volume", "", p.volume, false);
}

bool ReadParams(Reader& r, const json& v, SynthParams& p) {
  if (!r.Object(v, "", {"name", "sampleRate", "waveform", "duty", "startFrequency", "endFrequency", "sweep",
                        "duration", "envelope", "volume", "vibrato", "noise", "second", "seed"}))
    return false;
  if (!ReadTone(r, v, p)) return false;
  if (v.contains("envelope") && !ReadEnvelope(r, v["envelope"], p.envelope)) return false;
  if (v.contains("vibrato")) {
    const json& vib = v["vibrato"];
    if (!r.Object(vib, "vibrato", {"depth", "rate"}) || !r.Number(vib, "depth", "vibrato", p.vibratoDepth, false) ||
        !r.Number(vib, "rate", "vibrato", p.vibratoRate, false))
      return false;
  }
  if (v.contains("noise")) {
    const json& n = v["noise"];
    if (!r.Object(n, "noise", {"mix", "lowPass"}) || !r.Number(n, "mix", "noise", p.noiseMix, false) ||
        !r.Number(n, "lowPass", "noise", p.noiseLowPass, false))
      return false;
  }
  if (v.contains("second") && !ReadSecond(r, v["second"], p.second.emplace())) return false;
  int64_t seed = p.seed;
  if (!r.Whole(v, "seed", "", 0, UINT32_MAX, seed)) return false;
  p.seed = static_cast<uint32_t>(seed);
  return true;
}

}  // namespace

SynthParamsResult ParseSynthParams(const json& value, std::string_view source) {
  const std::string prefix = source.empty() ? std::string() : std::string(source) + ": ";
  Reader reader;
  SynthParams params;
  if (!ReadParams(reader, value, params)) return {std::nullopt, prefix + reader.error};
  if (std::string e = CheckSynthParams(params); !e.empty()) return {std::nullopt, prefix + e};
  return {std::move(params), {}};
}

SynthParamsResult LoadSynthParams(std::string_view text, std::string_view source) {
  const BoundedJson parsed = ParseBoundedJson(text, kContentJsonLimits);
  if (!parsed.ok()) return {std::nullopt, std::string(source) + ": " + parsed.problem};
  return ParseSynthParams(parsed.value, source);
}

}  // namespace hs
