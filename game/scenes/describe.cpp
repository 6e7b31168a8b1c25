#include "game/scenes/describe.h"

#include "game/enemies/enemy_manager.h"

namespace hs::game {

std::vector<std::string> DescribeEnemies(const EnemyManager& manager) {
  std::vector<std::string> out;
  out.reserve(manager.enemies.size());
  return out;
}

}  // namespace hs::game
