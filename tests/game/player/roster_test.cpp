// The roster of a real level: who is shown when, and what the skills change on its characters.
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/player/basket_player.h"
#include "game/core/character_control.h"
#include "game/core/upgrade_manager.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;
using ShootType = Player::ShootType;

// Loads real levels and checks the roster they bring: which character stands at which position,
// which one is shown, and how skill changes to damage and shot type add up. Each test calls Load
// first, which sets the roster pointer that At and Shown read. Skill changes go through the
// CharacterControl and are then read back from the character itself.
class RosterTest : public GameFixture {
 protected:
  // The level number has to be in the store before LoadLevel. It counts from zero: 3 loads "Level
  // 4 Harbour".
  void Load(int level) {
    engine.store().SetInt("level", level);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    roster = LevelManager::Instance(engine)->CurrentLevel()->characterControl.Get();
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->characters.size(), 3u);
  }
  // The cast result is dereferenced unchecked, so use it only for positions 0 to 2.
  [[nodiscard]] BasketShooter& At(int i) const { return *dynamic_cast<BasketShooter*>(roster->Character(i)); }
  [[nodiscard]] bool Shown(int i) const { return roster->Character(i)->gameObject().activeSelf(); }

  CharacterControl* roster = nullptr;
};

TEST_F(RosterTest, PositionsHoldTheNormalFireAndBombCharactersAndPlayShowsTheFirst) {
  Load(1);
  for (int i = 0; i < 3; ++i) {
    // The ball type's numeric value doubles as the roster position: normal 0, fire 1, bomb 2.
    EXPECT_EQ(static_cast<int>(roster->Character(i)->ballType), i);
    EXPECT_FALSE(Shown(i));
  }
  GameManager::Instance(engine)->StartGame();
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(roster->Character(3), nullptr);  // beyond the roster: nothing, and nothing happens
  roster->AddBall(3, 1);
  roster->AddDamage(-1, 10);
}

TEST_F(RosterTest, AddBallGivesTwoBallsForOneAndThreeForAnythingElseAndTheLastWins) {
  Load(1);
  const std::pair<int, ShootType> cases[] = {{1, ShootType::Double}, {2, ShootType::Triple}, {0, ShootType::Triple},
                                             {1, ShootType::Double}};  // a double after a triple: two again
  for (auto [ball, expected] : cases) {
    roster->AddBall(0, ball);
    EXPECT_EQ(At(0).shootType, expected) << "AddBall(0, " << ball << ")";
  }
}

TEST_F(RosterTest, SkillsChangeAHiddenCharacterAndItsBonusesComeOnTopWhenShown) {
  Load(1);
  // Read before any card, as the base of the later sums.
  const float content = At(1).ballDamage;
  roster->AddDamage(1, 10);
  roster->AddDamage(1, 10);
  roster->AddBall(1, 2);
  roster->Character(1)->isRicochet = true;
  EXPECT_FLOAT_EQ(At(1).ballDamage, content + 20);  // damage cards add up, shown or not
  EXPECT_FALSE(Shown(1));

  const float upgrade = UpgradeManager::Instance(engine)->damageValue;
  roster->Show(1);
  // With a content damage of 20 and no upgrade this would be 20 + 20 + 0 + 10 = 50.
  EXPECT_FLOAT_EQ(At(1).ballDamage, content + 20 + upgrade + 10);  // the fire kind's bonus
  EXPECT_EQ(At(1).shootType, ShootType::Triple);
  roster->Show(1);  // already shown: nothing more
  EXPECT_FLOAT_EQ(At(1).ballDamage, content + 20 + upgrade + 10);
}

TEST_F(RosterTest, TheHarbourPlaysTheSecondKindOfShooter) {
  Load(3);  // "Level 4 Harbour"
  for (int i = 0; i < 3; ++i) EXPECT_NE(dynamic_cast<BasketPlayer2*>(roster->Character(i)), nullptr) << i;
}

}  // namespace
}  // namespace hs::game
