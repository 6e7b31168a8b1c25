// particle_preset_json.h: reading particle presets from content JSON.
//
// The document is an object of named presets; each preset is an object whose fields are those of
// ParticlePreset, all optional:
//
//   {
//     "fire": { "startLifetime": [0.4, 0.8] },               // the built-in fire, shorter flames
//     "spark": {
//       "base": "hit",                                        // start from another preset
//       "duration": 0.5, "looping": false,
//       "startLifetime": 0.3, "startSpeed": [2, 4], "startSize": [0.1, 0.2],
//       "startColor": [1, 0.9, 0.4],                          // [r, g, b(, a)] or [colour, colour]
//       "colorOverLifetime": { "from": [1, 1, 1, 1], "to": [1, 1, 1, 0] },
//       "sizeOverLifetime": { "from": 1, "to": 0 },
//       "gravityModifier": 0.5, "simulationSpace": "world",  // "local" | "world"
//       "maxParticles": 32, "playOnAwake": false, "useUnscaledTime": false,
//       "stopAction": "destroy",                              // "none" | "destroy" | "disable"
//       "seed": 7,
//       "emission": { "rateOverTime": 0, "rateOverDistance": 0,
//                     "bursts": [ { "time": 0, "count": 12 } ] },
//       "shape": { "type": "cone", "radius": 0.2, "angle": 20,  // "point" | "sphere" | "cone" | "box"
//                  "size": [1, 1, 1], "rotation": [-90, 0, 0] }
//     }
//   }
//
// A range is a number or [min, max]. A preset starts from the preset named by "base", else from the
// library's preset of its own name (so content tweaks a built-in with only the fields it changes),
// else from ParticlePreset's defaults. Every preset read must keep ValidateParticlePreset's rules.
#pragma once

#include <string>
#include <string_view>

#include "platform/effects/particle_preset.h"

namespace hs {

// Reads the presets of `jsonText` into `library`. Gives "" when every preset was read; otherwise
// one line naming the file, the preset, the field and the rule ("effects.json: fire.startLifetime:
// must be > 0"), and `library` is left as it was. Never throws.
[[nodiscard]] std::string LoadParticlePresets(std::string_view jsonText, std::string_view fileName,
                                              ParticlePresetLibrary& library);

}  // namespace hs
