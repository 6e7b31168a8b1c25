// The player's content: the repository's passes and covers what the game needs; each broken file
// gives one message naming the file, the field and the rule; the pool-size bound is exact.
#include <gtest/gtest.h>

#include <set>

#include "game/content/content.h"
#include "game/content/player_content.h"
#include "game/skills/skill_effects.h"
#include "tests/game/support/content_break.h"

namespace hs::game {
namespace {

using testing::ReadRepositoryFile;

// Checks the player content twice over: the repository's own files must parse and cover what the
// game needs, and altered copies of them must be refused with an exact message. Every test that
// parses altered text takes the repository's JSON as strings, replaces a few pieces in memory and
// hands the result to ParsePlayerContent together with its own copy of the shared content.
// FewestCardsAfterPicks is first held to the repository's card pool and then to a small hand-built
// unlock tree whose answer can be worked out on paper.
GameContent Repository() { return testing::RepositoryContentCopy(); }

PlayerFiles RepositoryFiles() {
  // The initialisers follow the member order of PlayerFiles. The three texts have the same type,
  // so a swapped pair would still compile and show up only as failing parses. The first value is
  // the folder that the expected messages begin with.
  return {"content", ReadRepositoryFile("characters.json"), ReadRepositoryFile("skills.json"),
          ReadRepositoryFile("cards.json")};
}

TEST(PlayerContent, TheRepositoryContentHasEveryEffectAndAFullPoolAtEveryOpening) {
  const GameContent c = Repository();
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(c.player, nullptr);
  const PlayerContent& p = *c.player;
  std::set<std::string> effects;
  for (const CardDef& card : p.cards) effects.insert(card.skill);
  // The set counts an effect once however many cards share it. Comparing sizes is enough because
  // the parser refuses a card whose skill is not a known effect, so no misspelt name can make up
  // the number.
  EXPECT_EQ(effects.size(), std::size(kSkillKinds));  // every card is reachable (checked), so is every effect

  // One choice fewer than there are entries: 40 entries give 39 choices, the case used by the last
  // test of this file. The subtraction is unsigned, so the list must not be empty.
  const size_t choices = c.settings.needLevelValue.size() - 1;
  // The result has one entry more than the picks asked for, since entry 0 is the pool before any
  // pick. The last choice opens after choices - 1 picks, so this yields exactly one entry per
  // choice.
  const std::vector<int> fewest = FewestCardsAfterPicks(p, choices - 1);
  for (size_t k = 0; k < fewest.size(); ++k) EXPECT_GE(fewest[k], 3) << "after " << k << " picks";

  bool secondKind = false;
  // Two lookups by index: a level's entry gives a position in rosters, and each slot there gives a
  // position in characters. One BasketPlayer2 in any roster that a level uses is enough; a roster
  // that no level names does not count.
  for (const auto& [level, roster] : p.levelRosters)
    for (const RosterSlot& s : p.rosters[roster].slots)
      secondKind |= p.characters[s.character].kind == ShooterKind::BasketPlayer2;
  EXPECT_TRUE(secondKind);
}

TEST(PlayerContent, FewestCardsFollowsTheUnlockTree) {
  // A unlocks B, B unlocks C; D stands alone. Picking D first empties one slot for good; picking A
  // only swaps it for B.
  PlayerContent p;
  // Only the unlock tree is filled in, and its numbers are positions in cards: A, B, C and D are
  // 0, 1, 2 and 3.
  p.cards.resize(4);
  p.cards[0].addNewSkill = {1};
  p.cards[1].addNewSkill = {2};
  p.startPool = {0, 3};
  // Entry k is the smallest pool after k picks. The start {A, D} holds 2; picking D leaves {A},
  // then A leaves {B}, and B leaves {C}, so 1 three times; picking C leaves 0. A fifth pick cannot
  // be made from four cards, which is reported as -1.
  EXPECT_EQ(FewestCardsAfterPicks(p, 5), (std::vector<int>{2, 1, 1, 1, 0, -1}));
}

using Break = testing::ContentBreak<PlayerFiles>;

// Each Break names one text of PlayerFiles, the piece to look for, its replacement and the whole
// message expected.
class BrokenPlayerContent : public ::testing::TestWithParam<Break> {};

TEST_P(BrokenPlayerContent, GivesOneMessageNamingFileFieldAndRule) {
  // A fresh copy for each case, so nothing a parse does to it can reach the next one.
  GameContent shared = Repository();
  auto error = ParsePlayerContent(GetParam().Apply(RepositoryFiles()), shared);
  ASSERT_TRUE(error.has_value());
  // The whole string is compared, so rewording a message in the parser means changing its row in
  // the table too.
  EXPECT_EQ(*error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPlayerContent,
    ::testing::Values(
        Break{&PlayerFiles::characters, "{\"character\": \"Guard\"", "{\"character\": \"Blaze\"",
              "content/characters.json: rosters[0].characters[0].character: must throw Normal balls: roster position 0 "
              "is the Normal character (\"Blaze\" throws Fire)"},
        Break{&PlayerFiles::characters, "\"Level 5 Arena\": \"Street Crew\",", "",
              "content/characters.json: levelRosters: has no roster for the level \"Level 5 Arena\""},
        Break{&PlayerFiles::characters, "\"Level 5 Arena\":", "\"Level 6 Moon\":",
              "content/characters.json: levelRosters.Level 6 Moon: names no level of levels.json"},
        Break{&PlayerFiles::characters, "\"function\": \"ShootAnim\"", "\"function\": \"Release\"",
              "content/characters.json: animators.Throw: must call \"ShootAnim\" from an event of its throw: that is "
              "where the balls leave the hand"},
        Break{&PlayerFiles::characters, "{\"name\": \"Shoot\", \"length\": 0.8}", "{\"name\": \"Throw\", \"length\": 0.8}",
              "content/characters.json: clipSets.Sidearm: must hold a clip named \"Shoot\""},
        Break{&PlayerFiles::characters, "\"ballType\": \"Fire\", \"isBomb\": false", "\"ballType\": \"Fire\", \"isBomb\": true",
              "content/characters.json: balls[1]: isBomb must be true on the bomb template only and isFire on the fire "
              "template only"},
        Break{&PlayerFiles::skills, "\"needTime\": 1.5", "\"needTime\": 0.5",
              "content/skills.json: bars[0].needTime: must stay at least 0.1 s after its 2 rate cards (0.25 s each) and "
              "the rate upgrade (0 s); found 0.5"},
        Break{&PlayerFiles::skills, "\"needTime\": 1.5", "\"needTime\": 0.55",
              "content/skills.json: bars[0].needTime: must stay at least 0.1 s after its 2 rate cards (0.25 s each) and "
              "the rate upgrade (0 s); found 0.55"},
        Break{&PlayerFiles::skills, "\"bar_normal_street\", \"bar_normal_gold\"", "\"bar_normal_street\"",
              "content/skills.json: bars[0].icons: must name a sprite for every ball look up to ballIconIndex 2 "
              "(found 2)"},
        // Sprites the HUD cannot draw (each would show as a plain panel), however much of a known
        // name they hold.
        Break{&PlayerFiles::skills, "\"bar_normal_street\"", "\"bar_normal_streets\"",
              "content/skills.json: bars[0].icons[1]: names no sprite (\"bar_normal_streets\"; the sprites are listed "
              "in platform/ui/sprite_looks.cpp)"},
        Break{&PlayerFiles::cards, "\"buttonImage\": \"card_blue\"", "\"buttonImage\": \"card_background\"",
              "content/cards.json: cards[0].buttonImage: names no sprite (\"card_background\"; the sprites are "
              "listed in platform/ui/sprite_looks.cpp)"},
        Break{&PlayerFiles::cards, "\"icon_power_gold\"", "\"icon_power_silver\"",
              "content/cards.json: cards[0].icon[2]: names no sprite (\"icon_power_silver\"; the sprites are listed "
              "in platform/ui/sprite_looks.cpp)"},
        Break{&PlayerFiles::skills, "\"ballType\": \"Fire\"", "\"ballType\": \"Bomb\"",
              "content/skills.json: bars[1].ballType: must be \"Fire\": the bars go by ball kind"},
        Break{&PlayerFiles::cards, "\"NormalBallRicochet\"", "\"Ricochets\"",
              "content/cards.json: cards[7].skill: names no skill effect (\"Ricochets\")"},
        Break{&PlayerFiles::cards, "\"characterIndex\": 0", "\"characterIndex\": 3",
              "content/cards.json: cards[0].characterIndex: must be a whole number >= 0 and <= 2 (found 3)"},
        Break{&PlayerFiles::cards, "\"addNewSkill\": [\"quick2\"]", "\"addNewSkill\": [\"quick2\", \"power2\"]",
              "content/cards.json: cards[3].addNewSkill: unlocks \"power2\", which is already in the start pool or "
              "unlocked by another card"},
        Break{&PlayerFiles::cards, "\"ricochet\", \"fireball\"", "\"fireball\"",
              "content/cards.json: cards[7]: \"ricochet\" is never offered: it is neither in the start pool nor "
              "unlocked by a card that is offered"},
        Break{&PlayerFiles::cards, "\"startPool\": [\"power1\", \"quick1\", ",
              "\"startPool\": [\"power1\", \"quick1\", \"quick1\", ",
              "content/cards.json: startPool: names \"quick1\" twice"},
        Break{&PlayerFiles::cards, "\"prompt\": \"Choose a skill\"", "\"prompt\": \"\"",
              "content/cards.json: prompt: must not be empty: it is the line the skill panel shows above the cards"},
        // A +10 damage card for the normal shooter drawn with a flame: the picture says fire.
        Break{&PlayerFiles::cards, "\"icon\": [\"icon_power_classic\"", "\"icon\": [\"icon_hot_classic\"",
              "content/cards.json: cards[0].icon[0]: \"icon_hot_classic\" must show what the card does "
              "(NormalBallDamage): a name with \"power\" or \"damage\" and no \"fire\", \"hot\" or \"bomb\" (it "
              "helps the normal shooter)"},
        Break{&PlayerFiles::cards, "\"icon_firerate_classic\"", "\"icon_quick_classic\"",
              "content/cards.json: cards[11].icon[0]: \"icon_quick_classic\" must show what the card does "
              "(FireBallRate): a name with \"rate\" or \"quick\" and \"fire\" and no \"bomb\" (it helps the fire "
              "shooter)"}));

// Checks that need more than one change to the cards: each case moves cards around the unlock tree
// so that the tree itself stays sound and only the rule under test is broken.
struct CardsEdit {
  const char* name;
  std::vector<std::pair<std::string, std::string>> replace;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CardsEdit. It makes a failing case print its name.
void PrintTo(const CardsEdit& e, std::ostream* os) { *os << e.name; }

class EditedCards : public ::testing::TestWithParam<CardsEdit> {};

TEST_P(EditedCards, BreakTheRuleTheyAreNamedFor) {
  GameContent shared = Repository();
  PlayerFiles files = RepositoryFiles();
  // The replacements run in order on the same text, so a later one searches what the earlier ones
  // have left. Each changes the first match only.
  for (const auto& [from, to] : GetParam().replace) {
    const size_t at = files.cards.find(from);
    // Stops the case when the repository's wording has moved on; replace() would throw if it were
    // given npos.
    ASSERT_NE(at, std::string::npos) << from;
    files.cards.replace(at, from.size(), to);
  }
  auto error = ParsePlayerContent(files, shared);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, GetParam().message);
}

// Every case pairs two edits so that no other rule speaks first. Taking bombrate1 out of the start
// pool alone would leave it never offered, so Bomb Ball unlocks it instead. Adding power2 to the
// start pool while power1 still unlocks it would be refused as a double entry, so that unlock is
// emptied first; firepower2 is moved in the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, EditedCards,
    ::testing::Values(
        // Bomb Rate comes from Bomb Ball instead: seven effects are left to start from.
        CardsEdit{"SevenStartEffects",
                  {{", \"firepower1\", \"bombrate1\"]", ", \"firepower1\"]"},
                   {"\"addNewSkill\": [\"bombpower1\", \"bombdouble\"]", "\"addNewSkill\": [\"bombpower1\", \"bombdouble\", \"bombrate1\"]"}},
                  "content/cards.json: startPool: offers 7 different effects; the first choice needs at least 8 to draw "
                  "from"},
        // Power Shot II starts in the pool beside Power Shot: both +10 on the normal shooter.
        CardsEdit{"TwoCardsOfOneEffectInThePool",
                  {{"\"addNewSkill\": [\"power2\"]", "\"addNewSkill\": []"},
                   {"\"startPool\": [\"power1\", ", "\"startPool\": [\"power1\", \"power2\", "}},
                  "content/cards.json: cards[1]: \"power2\" does what \"power1\" does (Damage@0) and can join the pool "
                  "beside it, so one hand could offer both; let the card before it in that effect unlock it instead"},
        // Fire Ball also brings a second fire damage card, which Fire Power's chain already holds.
        CardsEdit{"AnEffectEnteredFromTwoChains",
                  {{"\"addNewSkill\": [\"firepower2\"]", "\"addNewSkill\": []"},
                   {"\"addNewSkill\": [\"firerate1\", \"firedouble\"]", "\"addNewSkill\": [\"firerate1\", \"firedouble\", \"firepower2\"]"}},
                  "content/cards.json: cards[10]: \"firepower2\" does what \"firepower1\" does (Damage@1) and can join "
                  "the pool beside it, so one hand could offer both; let the card before it in that effect unlock it "
                  "instead"}));

TEST(PlayerContent, APoolThatRunsShortBeforeTheLastReachableChoiceIsRefused) {
  GameContent shared = Repository();
  // Set before the parse, because the parser works out the number of choices from this list.
  shared.settings.needLevelValue.assign(40, 10);  // 39 choices: more than the deck can feed
  auto error = ParsePlayerContent(RepositoryFiles(), shared);
  ASSERT_TRUE(error.has_value());
  // rfind with position 0 matches only at the very start, so this is a prefix test. The number of
  // picks that follows is left open, since it depends on the repository's deck.
  EXPECT_EQ(error->rfind("content/cards.json: startPool: after ", 0), 0u) << *error;
  EXPECT_NE(error->find("each of the 39 choices a level can reach"), std::string::npos) << *error;
}

}  // namespace
}  // namespace hs::game
