// synth.h: the game's sound effects, made from a handful of numbers at start-up.
//
// A SynthParams describes one effect: an oscillator (sine, square, triangle, saw, or noise that holds
// a new random value for each cycle) whose frequency sweeps from a start to an end value over the
// sound, with optional vibrato; white noise mixed in (optionally low-passed, for thuds and blasts);
// an optional second tone that enters after a delay (the upper note of a chime); and an
// attack-decay-sustain-release envelope whose release ends exactly at the sound's end. Examples:
//   coin chime   square 988 Hz, second tone 1319 Hz after 0.08 s, short attack, long release
//   throw whoosh noise mix 1 low-passed at 1200 Hz, slow attack and release
//   hit thud     sine sweeping 180 -> 60 Hz, noise mix 0.3 low-passed at 400 Hz, 0.15 s
//   explosion    noise waveform sweeping 900 -> 80 Hz, noise mix 0.6 low-passed at 800 Hz, 0.9 s
//   level-up     square sweeping 523 -> 1046 Hz linearly, vibrato, second tone an octave up
//
// Synthesis is deterministic: the same parameters (noise comes from `seed`) give the same samples
// on every platform. The first and last samples are 0, and no sample exceeds `volume` in magnitude
// (a mix whose peak would pass full scale is scaled down to it before the volume applies).
//
// Needs: platform/core (the seedable random source).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace hs {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };
enum class Sweep : uint8_t { Linear, Exponential };

[[nodiscard]] std::string_view ToString(Waveform waveform) noexcept;
[[nodiscard]] std::string_view ToString(Sweep sweep) noexcept;

// Levels are fractions of the peak; times are seconds. The release ends at the end of the sound
// (of the second tone's span, for the second tone); what is left between decay and release is the
// sustain. When attack + decay + release do not fit in a span they shrink in proportion.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.1f;
  bool operator==(const Envelope&) const = default;
};

struct SecondTone {
  Waveform waveform = Waveform::Sine;
  float startFrequency = 880;  // Hz
  float endFrequency = 880;    // Hz; sweeps with the first tone's curve
  float delay = 0;             // seconds after the start of the sound
  float level = 0.5f;          // relative to the first tone, 0..1
  bool operator==(const SecondTone&) const = default;
};

struct SynthParams {
  std::string name;
  int sampleRate = 44100;  // 44100 or 22050
  Waveform waveform = Waveform::Sine;
  float duty = 0.5f;  // square waves: the fraction of each cycle that is high, 0..1 exclusive
  float startFrequency = 440;  // Hz
  float endFrequency = 440;    // Hz
  Sweep sweep = Sweep::Exponential;
  float duration = 0.3f;  // seconds, up to kMaxDuration
  Envelope envelope;
  float volume = 0.8f;       // peak amplitude, 0..1
  float vibratoDepth = 0;    // fraction of the frequency, 0..1 exclusive
  float vibratoRate = 0;     // Hz
  float noiseMix = 0;        // 0: the pure tone; 1: only noise
  float noiseLowPass = 0;    // Hz of a one-pole low-pass on the mixed noise; 0 leaves it white
  std::optional<SecondTone> second;
  uint32_t seed = 1;
  bool operator==(const SynthParams&) const = default;
};

inline constexpr float kMaxSynthDuration = 10.0f;

// The first fault of `params` as "field: what is wrong" (the field paths of the JSON form, see
// synth_json.h), or an empty string when they describe a sound.
[[nodiscard]] std::string CheckSynthParams(const SynthParams& params);

// Makes the clip. Parameters that CheckSynthParams would refuse are brought into range first, so
// code never gets a broken clip; content goes through the check and reports instead.
[[nodiscard]] AudioClipRef Synthesize(const SynthParams& params);

}  // namespace hs
