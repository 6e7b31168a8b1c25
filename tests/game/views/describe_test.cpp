// The state dump's description of the enemies: one JSON object per enemy of the registry.
#include "game/views/describe.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace hs::game {
namespace {

class DescribeTest : public testing::EnemyFixture {};

TEST_F(DescribeTest, TheDumpDescribesEachRegisteredEnemy) {
  Enemy& hoop = Make("Hoop", {2.5f, 0, 40});
  hoop.spawnId = 7;
  hoop.health = 72.5f;
  Make("Runner", {0, 0, 30}, false);  // not in the registry
  const std::vector<std::string> out = DescribeEnemies(*manager);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(out[0]),
            nlohmann::json::parse(R"({"kind":"PotaEnemy","template":"Hoop","id":7,"position":[2.5,0,40],"health":72.5})"));
}

}  // namespace
}  // namespace hs::game
