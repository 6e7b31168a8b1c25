// synth_json.h: reading sound effect descriptions (SynthParams, synth.h) from content files.
//
// One effect is a JSON object; fields in [brackets] are optional, with the default given:
//
//   {
//     "name": "coin",                         the clip's name, as sounds and traces show it
//     ["sampleRate": 44100,]                  44100 or 22050
//     "waveform": "square",                   sine, square, triangle, saw or noise
//     ["duty": 0.5,]                          square waves: the high fraction of each cycle
//     "startFrequency": 988,                  Hz, above 0, at most half the sample rate
//     ["endFrequency": 988,]                  Hz; the start frequency when left out
//     ["sweep": "exponential",]               or "linear": how the frequency moves from start to end
//     "duration": 0.35,                       seconds, above 0, at most 10
//     ["envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.7, "release": 0.1},]
//                                             seconds and the sustain level 0..1; attack + decay +
//                                             release must fit in the duration
//     ["volume": 0.8,]                        peak amplitude 0..1
//     ["vibrato": {"depth": 0, "rate": 0},]   depth a fraction of the frequency (< 1), rate in Hz
//     ["noise": {"mix": 0, "lowPass": 0},]    mix 0..1 of white noise; lowPass Hz (0: white)
//     ["second": {"waveform": "sine", "startFrequency": 1319, ["endFrequency": 1319,]
//                 ["delay": 0,] ["level": 0.5]},]   a second tone entering `delay` s in
//     ["seed": 1]                             the noise's seed, a whole number >= 0
//   }
//
// Unknown fields are errors, so a misspelt field does not pass silently. Errors name the source and
// the field: "sounds.json: sounds[2].envelope.attack: must be a number from 0 to 10 s".
//
// Needs: nlohmann-json (parsed without exceptions).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/synth.h"

namespace hs {

// Either the parameters or the reason there are none.
struct SynthParamsResult {
  std::optional<SynthParams> params;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return params.has_value(); }
};

// Parses `text` as one effect; `source` names it in errors ("sounds/coin.json").
[[nodiscard]] SynthParamsResult LoadSynthParams(std::string_view text, std::string_view source);

// The same from an already parsed value, for content files that list several effects; `source` is
// the prefix of error paths ("sounds.json: sounds[2]").
[[nodiscard]] SynthParamsResult ParseSynthParams(const nlohmann::json& value, std::string_view source);

}  // namespace hs
