// synth_json.cpp: the effect format (see the header) into checked synthesis parameters.
#include "platform/audio/synth_json.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/json/json_reader.h"

namespace hs {

namespace {

using nlohmann::json;
using J = JsonReader;

constexpr Waveform kWaveforms[] = {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw,
                                   Waveform::Noise};

Waveform ReadWaveform(J& r, const json& v, const std::string& path, std::optional<Waveform> fallback) {
  const std::optional<int> index = fallback ? std::optional<int>(static_cast<int>(*fallback)) : std::nullopt;
  return kWaveforms[r.Choice(v, path, "waveform", {"sine", "square", "triangle", "saw", "noise"}, index)];
}

void ReadEnvelope(J& r, const json& v, Envelope& e) {
  if (!r.Known(v, "envelope", {"attack", "decay", "sustain", "release"})) return;
  e.attack = r.Float(v, "envelope", "attack", std::nullopt, std::nullopt, e.attack);
  e.decay = r.Float(v, "envelope", "decay", std::nullopt, std::nullopt, e.decay);
  e.sustain = r.Float(v, "envelope", "sustain", std::nullopt, std::nullopt, e.sustain);
  e.release = r.Float(v, "envelope", "release", std::nullopt, std::nullopt, e.release);
}

void ReadSecond(J& r, const json& v, SecondTone& t) {
  if (!r.Known(v, "second", {"waveform", "startFrequency", "endFrequency", "delay", "level"})) return;
  t.waveform = ReadWaveform(r, v, "second", t.waveform);
  t.startFrequency = r.Float(v, "second", "startFrequency");
  t.endFrequency = r.Float(v, "second", "endFrequency", std::nullopt, std::nullopt, t.startFrequency);
  t.delay = r.Float(v, "second", "delay", std::nullopt, std::nullopt, t.delay);
  t.level = r.Float(v, "second", "level", std::nullopt, std::nullopt, t.level);
}

void ReadParams(J& r, const json& v, SynthParams& p) {
  if (!r.Known(v, "", {"name", "sampleRate", "waveform", "duty", "startFrequency", "endFrequency", "sweep",
                       "duration", "envelope", "volume", "vibrato", "noise", "second", "seed"}))
    return;
  p.name = r.String(v, "", "name");
  p.sampleRate = r.Int(v, "", "sampleRate", 1, 1000000, p.sampleRate);
  p.waveform = ReadWaveform(r, v, "", std::nullopt);
  p.duty = r.Float(v, "", "duty", std::nullopt, std::nullopt, p.duty);
  p.startFrequency = r.Float(v, "", "startFrequency");
  p.endFrequency = r.Float(v, "", "endFrequency", std::nullopt, std::nullopt, p.startFrequency);
  p.sweep = r.Choice(v, "", "sweep", {"exponential", "linear"}, 0) == 1 ? Sweep::Linear : Sweep::Exponential;
  p.duration = r.Float(v, "", "duration");
  p.volume = r.Float(v, "", "volume", std::nullopt, std::nullopt, p.volume);
  if (const json* e = r.Find(v, "", "envelope")) ReadEnvelope(r, *e, p.envelope);
  if (const json* vib = r.Find(v, "", "vibrato"); vib && r.Known(*vib, "vibrato", {"depth", "rate"})) {
    p.vibratoDepth = r.Float(*vib, "vibrato", "depth", std::nullopt, std::nullopt, p.vibratoDepth);
    p.vibratoRate = r.Float(*vib, "vibrato", "rate", std::nullopt, std::nullopt, p.vibratoRate);
  }
  if (const json* n = r.Find(v, "", "noise"); n && r.Known(*n, "noise", {"mix", "lowPass"})) {
    p.noiseMix = r.Float(*n, "noise", "mix", std::nullopt, std::nullopt, p.noiseMix);
    p.noiseLowPass = r.Float(*n, "noise", "lowPass", std::nullopt, std::nullopt, p.noiseLowPass);
  }
  if (const json* second = r.Find(v, "", "second")) ReadSecond(r, *second, p.second.emplace());
  p.seed = static_cast<uint32_t>(r.Int64(v, "", "seed", 0, UINT32_MAX, p.seed));
}

}  // namespace

SynthParamsResult ParseSynthParams(const json& value, std::string_view source) {
  JsonReader reader{std::string(source)};
  SynthParams params;
  ReadParams(reader, value, params);
  if (reader.failed()) return {std::nullopt, reader.error()};
  if (std::string e = CheckSynthParams(params); !e.empty())
    return {std::nullopt, source.empty() ? e : std::string(source) + ": " + e};
  return {std::move(params), {}};
}

SynthParamsResult LoadSynthParams(std::string_view text, std::string_view source) {
  JsonReader reader{std::string(source), text};
  if (reader.failed()) return {std::nullopt, reader.error()};
  return ParseSynthParams(reader.root(), source);
}

}  // namespace hs
