#include "game/scenes/game_setup.h"

namespace hs::game {

std::optional<Vec2> ScreenPositionOfNearest(Engine& /*engine*/, std::string_view /*kind*/) {
  // Coins and barrels arrive with the field pickups; until then there is nothing to tap.
  return std::nullopt;
}

}  // namespace hs::game
