// field_query.h: where the headless script's "tapObject" taps: a read of the field, like the
// other views of this folder, that changes nothing.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/engine.h"

namespace hs::game {

// The screen position of the nearest field object of a kind ("coin", "barrel") to the wall; none
// when there is no such object on screen.
[[nodiscard]] std::optional<Vec2> ScreenPositionOfNearest(Engine& engine, std::string_view kind);

}  // namespace hs::game
