// The field content check: the repository's files pass; each broken file gives one message that
// names the file, the field and the rule.
#include <gtest/gtest.h>

#include "game/content/field_content.h"
#include "game/content/player_content.h"
#include "platform/math/format.h"
#include "tests/game/support/content_break.h"

namespace hs::game {
namespace {

using testing::ReadRepositoryFile;

// Runs ParseFieldContent on the texts of the three field files, held in memory so that a test can
// break one by replacing a piece of text. The parser also reads the shared content, such as the
// skill bars, and writes its result into that content's field member; on failure it returns a
// message and leaves the member empty. Each test therefore takes a fresh copy from Shared and
// fresh texts from here. The edits match the files' exact wording and spacing, so a changed value
// or layout in the repository can require a change in these tests.
FieldFiles RepositoryFiles() {
  return {"content", ReadRepositoryFile("field.json"), ReadRepositoryFile("upgrades.json"),
          ReadRepositoryFile("tutorial.json")};
}

// The shared content (levels, the enemies' layers) the field files are checked against.
GameContent Shared() {
  // The copy's own field content is dropped, so a field found after the parse can only come from
  // the parse under test.
  GameContent c = testing::RepositoryContentCopy();
  c.field.reset();
  return c;
}

TEST(FieldContentCheck, TheRepositoryFilesPass) {
  GameContent c = Shared();
  const auto error = ParseFieldContent(RepositoryFiles(), c);
  ASSERT_FALSE(error) << *error;
  ASSERT_TRUE(c.field);
  EXPECT_EQ(c.field->upgrades.size(), 3u);
  // With the coin on layer 10 and the barrel on 11 the mask is 1024 + 2048 = 3072.
  EXPECT_EQ(c.field->TouchMask(), (1u << c.field->coin.layer) | (1u << c.field->barrel.layer));
  EXPECT_NE(c.field->enemyMask, 0u);
}

using Break = testing::ContentBreak<FieldFiles>;

// Each parameter holds the file to edit, the text to find, its replacement and the full expected
// message.
class BrokenFieldContent : public ::testing::TestWithParam<Break> {};

TEST_P(BrokenFieldContent, GivesOneMessageNamingFileFieldAndRule) {
  const FieldFiles files = GetParam().Apply(RepositoryFiles());
  GameContent c = Shared();
  const auto error = ParseFieldContent(files, c);
  ASSERT_TRUE(error);
  // The whole text is compared, so rewording a message in the checker means changing the table
  // too.
  EXPECT_EQ(*error, GetParam().message);
  // A rejected file must not leave partly read content behind.
  EXPECT_FALSE(c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFieldContent,
    ::testing::Values(
        Break{&FieldFiles::upgrades, "[10, 20, 40, 70, 110, 160, 220, 290, 370, 460, 560]",
              "[10, 20, 40, 70, 110, 160, 220, 290, 370, 460]",
              "content/upgrades.json: upgrades[0].upgradeCost: must hold a price for every level up to maxLevel, at "
              "least 11 entries (found 10)"},
        Break{&FieldFiles::upgrades, "\"maxLevel\": 5", "\"maxLevel\": 6",
              "content/upgrades.json: upgrades[2].upgradeCost: must hold a price for every level up to maxLevel, at "
              "least 7 entries (found 6)"},
        Break{&FieldFiles::upgrades, "[10, 20,", "[10, -20,",
              "content/upgrades.json: upgrades[0].upgradeCost[1]: must be a whole number of coins from 0 to 1000000"},
        Break{&FieldFiles::upgrades, "\"kind\": \"rate\"", "\"kind\": \"speed\"",
              "content/upgrades.json: upgrades[2].kind: must be \"damage\", \"hp\" or \"rate\" (found \"speed\")"},
        Break{&FieldFiles::upgrades, "\"upgradeName\": \"Health\"", "\"upgradeName\": \"Damage\"",
              "content/upgrades.json: upgrades[1].upgradeName: must differ from the other upgrades' (\"Damage\" twice "
              "would share one stored level)"},
        Break{&FieldFiles::upgrades, "\"increaseValue\": 0.04", "\"increaseValue\": -0.04",
              "content/upgrades.json: upgrades[2]: must not lengthen the skill bars' periods: its value stays >= 0 at "
              "every level"},
        // An icon the HUD cannot draw: it would show as a plain panel.
        Break{&FieldFiles::upgrades, "\"icon\": \"upgrade_health\"", "\"icon\": \"upgrade_wall\"",
              "content/upgrades.json: upgrades[1].icon: names no sprite (\"upgrade_wall\"; the sprites are listed in "
              "platform/ui/sprite_looks.cpp)"},
        Break{&FieldFiles::field, "\"touchLayers\": [10, 11]", "\"touchLayers\": [10, 11, 8]",
              "content/field.json: touchLayers: must hold exactly the coin's and the barrel's layers (10 and 11)"},
        Break{&FieldFiles::field, "\"touchLayers\": [10, 11]", "\"touchLayers\": [10, 32]",
              "content/field.json: touchLayers[1]: must be a layer number from 0 to 31"},
        Break{&FieldFiles::field, "\"layer\": 11", "\"layer\": 10", "content/field.json: barrel.layer: must differ from coin.layer"},
        Break{&FieldFiles::field, "\"layer\": 10,", "\"layer\": 8,",
              "content/field.json: touchLayers: must hold exactly the coin's and the barrel's layers (8 and 11)"},
        Break{&FieldFiles::field, "\"speed\": 4,", "\"speed\": 9,",
              "content/field.json: barrel.speed: must be below 8.181818 so that the tutorial's barrel is still "
              "rolling when its step comes (found 9)"},
        Break{&FieldFiles::field, "\"explosionEffect\": \"explosion\"", "\"explosionEffect\": \"boom\"",
              "content/field.json: barrel.explosionEffect: must name a particle effect (explosion, fire, hit, levelup, "
              "trail; found \"boom\")"},
        Break{&FieldFiles::tutorial, "\"dimColor\": [0, 0, 0, 0.75]", "\"dimColor\": [0, 0, 2]",
              "content/tutorial.json: dimColor[2]: must be a number from 0 to 1"},
        Break{&FieldFiles::tutorial, "\"coinText\"", "\"coinTxt\"", "content/tutorial.json: coinText: is missing"}));

// An increase of 100 per level over 5 levels takes 500 s off a bar. The first bar is the one named
// in the message; its name and time come from the player content, while its 2 cards of 0.25 s,
// together 0.5 s, are written out here.
TEST(FieldContentCheck, TheRateUpgradeMustLeaveEverySkillBarSomeTime) {
  FieldFiles files = RepositoryFiles();
  const std::string from = "\"increaseValue\": 0.04";
  // If the text is not in the file, find gives npos and replace throws, so the test cannot run on
  // unedited content by mistake.
  files.upgrades.replace(files.upgrades.find(from), from.size(), "\"increaseValue\": 100");
  GameContent c = Shared();
  ASSERT_TRUE(c.player);
  const SkillBarDef& first = c.player->bars.front();
  const auto error = ParseFieldContent(files, c);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "content/upgrades.json: upgrades[2]: must leave every skill bar a period of at least 0.1 s: at level 5 "
                    "it takes 500 s off " + first.name + "'s " + FormatNumber(first.needTime) + " s, which its 2 rate cards "
                    "(0.25 s each) cut to " + FormatNumber(first.needTime - 0.5f) + " s");
}

// Neither the cards alone nor the upgrade alone bring a bar near 0, but a player who buys the top
// rate level and picks every rate card reaches both at once.
TEST(FieldContentCheck, TheRateUpgradeAndTheRateCardsTogetherMustLeaveTheFloor) {
  // After the cards 1 s is left, and the floor is 0.1 s. An increase of 0.16 takes 0.8 s and
  // leaves 0.2 s, which passes; 0.19 takes 0.95 s and leaves 0.05 s; 0.2 leaves nothing.
  struct Case {
    const char* increase;  // per level, 5 levels
    bool accepted;
  };
  // NormalBar: 1.5 s, 2 rate cards: 1 s left before the upgrade.
  for (const Case c : {Case{"0.16", true}, Case{"0.19", false}, Case{"0.2", false}}) {
    FieldFiles files = RepositoryFiles();
    const std::string from = "\"increaseValue\": 0.04";
    files.upgrades.replace(files.upgrades.find(from), from.size(), std::string("\"increaseValue\": ") + c.increase);
    GameContent shared = Shared();
    ASSERT_TRUE(shared.player);
    // The arithmetic of the cases holds only with two rate cards on the first bar, so a change in
    // the cards stops the test here.
    ASSERT_EQ(shared.player->RateCardsOf(0), 2);
    const auto error = ParseFieldContent(files, shared);
    EXPECT_EQ(!error, c.accepted) << c.increase << ": " << error.value_or("accepted");
    if (error) {
      // Only the part that both rejected cases share is compared, as the time taken off differs
      // between them.
      EXPECT_NE(error->find("NormalBar's 1.5 s, which its 2 rate cards (0.25 s each) cut to 1 s"), std::string::npos)
          << *error;
    }
  }
}

TEST(FieldContentCheck, CoinAndBarrelLayersMustKeepClearOfTheEnemiesAndTheWall) {
  FieldFiles files = RepositoryFiles();
  // Both places must change together: with the coin's layer alone moved to 8, the touchLayers
  // check would answer first and the rule under test would not be reached.
  for (auto [from, to] : {std::pair{"\"touchLayers\": [10, 11]", "\"touchLayers\": [8, 11]"},
                          std::pair{"\"layer\": 10,", "\"layer\": 8,"}}) {
    files.field.replace(files.field.find(from), std::string(from).size(), to);
  }
  GameContent c = Shared();
  const auto error = ParseFieldContent(files, c);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "content/field.json: coin.layer: must differ from the enemies' layer (8) and the wall's (9)");
}

}  // namespace
}  // namespace hs::game
