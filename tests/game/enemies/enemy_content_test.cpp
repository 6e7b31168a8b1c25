// The enemies' content check: the repository's files pass; each broken rule gives one message
// naming the file, the field and the rule.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game/content/enemy_content.h"
#include "tests/game/support/content_break.h"

namespace hs::game {
namespace {

GameContent SharedContent() { return testing::RepositoryContentCopy(); }

EnemyFiles RepositoryFiles() {
  std::string error;
  auto files = ReadEnemyFiles(HS_CONTENT_DIR, "content", error);
  EXPECT_TRUE(files.has_value()) << error;
  return *files;
}

TEST(EnemyContent, TheRepositoryContentPassesWithTenWavesOnEveryLevel) {
  GameContent c = SharedContent();
  ASSERT_NE(c.enemies, nullptr);
  for (const auto* list : {&c.levels, &c.randomLevels}) {
    for (const LevelDef& d : *list) {
      const WaveTableDef* w = c.enemies->FindWaves(d.name);
      ASSERT_NE(w, nullptr) << d.name;
      EXPECT_EQ(w->waveSpawnCount.size(), 10u) << d.name;
      EXPECT_FALSE(w->sandbox) << d.name;
    }
  }
  // Melee and ranged variants of both returning-ball kinds, the hoop kind, both stagger kinds.
  int rangers = 0, melee = 0;
  for (const EnemyTemplateDef& t : c.enemies->templates) (t.isRanger ? rangers : melee) += CanRange(t.kind) ? 1 : 0;
  EXPECT_EQ(rangers, 2);
  EXPECT_EQ(melee, 2);
  EXPECT_NE(c.enemies->FindTemplate("Hoop"), nullptr);
  EXPECT_NE(c.enemies->FindTemplate("Zombie"), nullptr);
  EXPECT_NE(c.enemies->FindTemplate("BasketHead"), nullptr);
}

enum class File { Enemies, Waves, Melee, Stagger };

struct Break {
  File file;
  const char* from;
  const char* to;
  const char* message;
};

class BrokenEnemyFiles : public ::testing::TestWithParam<Break> {};

TEST_P(BrokenEnemyFiles, GiveOneMessageNamingFileFieldAndRule) {
  GameContent content = SharedContent();
  EnemyFiles files = RepositoryFiles();
  auto controller = [&](const char* name) -> std::string& {
    for (auto& [n, text] : files.controllers)
      if (n == name) return text;
    ADD_FAILURE() << name;
    return files.enemies;
  };
  std::string& text = GetParam().file == File::Enemies ? files.enemies
                      : GetParam().file == File::Waves ? files.waves
                      : GetParam().file == File::Melee ? controller("controllers/melee.json")
                                                       : controller("controllers/stagger.json");
  ASSERT_TRUE(testing::BreakText(text, GetParam().from, GetParam().to));
  EXPECT_EQ(ParseEnemyContent(files, content), std::optional<std::string>(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenEnemyFiles,
    ::testing::Values(
        Break{File::Waves, "[2.27, 2.1, 1.93, 1.75, 1.75, 1.84, 1.93, 2.1, 2.27, 2.45]", "[2.27, 2.1]",
              "content/waves.json: levels[1].waveSpawnTime: must hold at least as many entries as waveSpawnCount "
              "(10, found 2)"},
        Break{File::Waves, "[6, 6, 7, 7, 8, 8, 9, 9, 10, 10]", "[6, 6, 7, 7, 8, 8, 9, 9, 10]",
              "content/waves.json: levels[0].waveSpawnCount: the first level needs at least 10 waves: the tutorial "
              "keeps the first and removes the next 9 (found 9)"},
        Break{File::Waves, "[4, 5, 6, 7, 7, 8, 7, 7, 7, 7]", "[4, -5, 6, 7, 7, 8, 7, 7, 7, 7]",
              "content/waves.json: levels[1].waveSpawnCount[1]: must be a whole number >= 0 and <= 10000"},
        // Every enemy of the last wave may be a hoop (coin and pickup: 4 experience each), far more
        // than the wave panel's thresholds can count choices for.
        Break{File::Waves, "[4, 5, 6, 7, 7, 8, 7, 7, 7, 7]", "[4, 5, 6, 7, 7, 8, 7, 7, 7, 500]",
              "content/levels.json: levels[1]: \"Level 2 Schoolyard\" can bring up to 2214 experience, enough for "
              "13 skill choices, but game.json's wavePanel.needLevelValue has 13 thresholds: it needs one more than "
              "the choices a level can reach"},
        Break{File::Waves, "\"level\": \"Beach Court\"", "\"level\": \"Street Court\"",
              "content/waves.json: levels[7].level: has a second table for \"Street Court\""},
        Break{File::Waves, "\"level\": \"Beach Court\"", "\"level\": \"Beach Cort\"",
              "content/waves.json: levels[7].level: names no level of levels.json (\"Beach Cort\"; the levels are "
              "\"Level 1 Tutorial\", \"Level 2 Schoolyard\", \"Level 3 Rooftop\", \"Level 4 Harbour\", \"Level 5 "
              "Arena\", \"Street Court\", \"Night Court\", \"Beach Court\")"},
        Break{File::Enemies, "\"kind\": \"NFLEnemy\"", "\"kind\": \"NflEnemy\"",
              "content/enemies.json: templates[2].kind: must be one of ZombieEnemy, BasketHeadEnemy, DodgeBallEnemy, "
              "NFLEnemy, PotaEnemy (found \"NflEnemy\")"},
        // The choices listed are the tables' own rows.
        Break{File::Enemies, "\"shape\": \"Capsule\"", "\"shape\": \"Pill\"",
              "content/enemies.json: looks.dodgeball_player[0].shape: must be one of Box, Sphere, Capsule, Cylinder, "
              "Cone, Torus, Plane, Ball"},
        Break{File::Enemies, "\"role\": \"LeftLeg\"", "\"role\": \"Leg\"",
              "content/enemies.json: looks.dodgeball_player[0].role: must be one of None, Body, Head, LeftArm, "
              "RightArm, LeftLeg, RightLeg, Weapon"},
        Break{File::Enemies, "\"isBasketPote\": true,", "\"isBasketPote\": true, \"isRanger\": true,",
              "content/enemies.json: templates[4].isRanger: only DodgeBallEnemy and NFLEnemy can be rangers"},
        Break{File::Enemies, "\"isBasketPote\": true,", "",
              "content/enemies.json: templates[4].animator: controllers/hoop.json needs an int parameter \"WalkType\" "
              "(slow or fast walk; set isBasketPote for a machine without it)"},
        Break{File::Enemies, "\"isRanger\": true, \"animator\": \"controllers/ranged.json\"",
              "\"isRanger\": true, \"animator\": \"controllers/melee.json\"",
              "content/enemies.json: templates[1].animator: controllers/melee.json must call both SpawnBall and "
              "ShootAnim: a ranger throws from its stop"},
        Break{File::Enemies, "\"force\": 150, \"animator\": \"controllers/melee.json\"",
              "\"force\": 150, \"animator\": \"controllers/ranged.json\"",
              "content/enemies.json: templates[0].animator: controllers/ranged.json calls SpawnBall (state "
              "\"Attack\"), which only a ranger (isRanger) has"},
        Break{File::Enemies, "\"animator\": \"controllers/hoop.json\"", "\"animator\": \"controllers/hop.json\"",
              "content/enemies.json: templates[4].animator: names no file of the content folder "
              "(\"controllers/hop.json\")"},
        Break{File::Enemies, "\"look\": \"zombie\"", "\"look\": \"zombi\"",
              "content/enemies.json: templates[5].look: names no entry of looks (\"zombi\")"},
        Break{File::Enemies, "\"baseHealth\": 60,", "\"baseHealth\": 0,",
              "content/enemies.json: templates[0].baseHealth: must be a number >= 1 and <= 1000000 (found 0)"},
        Break{File::Stagger, "\"events\": [{\"time\": 0.6, \"function\": \"Hit\"}]",
              "\"events\": [{\"time\": 0.6, \"function\": \"Hit\"}, {\"time\": 0.7, \"function\": \"MoveStop\"}]",
              "content/enemies.json: templates[5].animator: controllers/stagger.json calls MoveStop (state "
              "\"Attack\"), which only DodgeBallEnemy and NFLEnemy have"},
        Break{File::Melee, "\"function\": \"Hit\"", "\"function\": \"Punch\"",
              "content/enemies.json: templates[0].animator: controllers/melee.json calls \"Punch\" (state "
              "\"Attack\"), which no enemy has (Hit, SpawnBall, ShootAnim, MoveStop, MoveStart)"},
        Break{File::Melee, "{\"name\": \"Die\", \"type\": \"trigger\"},", "",
              "content/controllers/melee.json: anyStateTransitions[0].conditions[0].parameter: no parameter "
              "named 'Die'"}));

// The levels' side: the templates a level names, and how many it needs for its waves.
struct LevelBreak {
  const char* name;
  std::vector<std::string> enemies;
  bool sandbox;
  const char* message;  // nullptr: passes
};

class LevelEnemyLists : public ::testing::TestWithParam<LevelBreak> {};

TEST_P(LevelEnemyLists, AreCheckedAgainstTemplatesAndWaves) {
  GameContent content = SharedContent();
  EnemyFiles files = RepositoryFiles();
  content.levels[1].enemies = GetParam().enemies;
  if (GetParam().sandbox) {
    const std::string at = "{\"level\": \"Level 2 Schoolyard\",";
    files.waves.replace(files.waves.find(at), at.size(), at + " \"sandbox\": true,");
  }
  const auto error = ParseEnemyContent(files, content);
  if (GetParam().message) EXPECT_EQ(error, std::optional<std::string>(GetParam().message));
  else EXPECT_EQ(error, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelEnemyLists,
    ::testing::Values(
        LevelBreak{"unknown", {"Runner", "Thrower", "Hooper"}, false,
                   "content/levels.json: levels[1].enemies[2]: names no template of enemies.json (\"Hooper\")"},
        LevelBreak{"two for ten waves", {"Runner", "Thrower"}, false,
                   "content/levels.json: levels[1].enemies: must name at least 3 enemy templates for a level of 10 "
                   "waves (found 2)"},
        LevelBreak{"undying", {"Runner", "Zombie", "Hoop"}, false,
                   "content/levels.json: levels[1].enemies[1]: \"Zombie\" is a ZombieEnemy, which never dies, so its "
                   "wave is never cleared: only a level whose wave table is a sandbox may spawn it"},
        LevelBreak{"sandbox", {"Zombie", "BasketHead", "Hoop"}, true, nullptr}),
    [](const auto& param) {
      std::string n = param.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

}  // namespace
}  // namespace hs::game
