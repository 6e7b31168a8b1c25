// state_dump.h: the final state of a headless run as one JSON object.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace hs::sim {

// {"scene":..., "gameState":..., "level":..., "coins":..., "wallHealth":..., "wave":..., "kills":...,
//  "timeScale":..., "store":{...}, "enemies":[...]}
[[nodiscard]] std::string DumpState(Engine& engine);

}  // namespace hs::sim
