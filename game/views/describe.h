// describe.h: short JSON descriptions of game objects, for state dumps and traces.
#pragma once

#include <string>
#include <vector>

namespace hs::game {

class EnemyManager;

// One JSON object per living enemy of the registry: kind, id, position, health.
[[nodiscard]] std::vector<std::string> DescribeEnemies(const EnemyManager& manager);

}  // namespace hs::game
