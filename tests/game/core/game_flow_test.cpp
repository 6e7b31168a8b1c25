// The single instances, the game state and its events, the level index and the coin rules.
#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/hud/ui_manager.h"
#include "game/core/upgrade_manager.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;

TEST(Singleton, MissingManagerIsMadeOnceWithDefaults) {
  Engine engine;  // a scene without any manager
  UpgradeManager* made = UpgradeManager::Instance(engine);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name, "(singleton) UpgradeManager");
  EXPECT_EQ(made->hpValue, 0.0f);  // defaults, not the content's values
  EXPECT_EQ(UpgradeManager::Instance(engine), made);
}

TEST(Singleton, EachEngineHasItsOwnInstancesSideBySide) {
  Engine a;
  Engine b;
  GameManager& inA = a.CreateObject("GameManager").AddComponent<GameManager>();
  UpgradeManager* upgradesA = UpgradeManager::Instance(a);
  upgradesA->hpValue = 25;

  // b has no manager of its own: it makes one, and never hands out a's.
  GameManager* inB = GameManager::Instance(b);
  ASSERT_NE(inB, nullptr);
  EXPECT_NE(inB, &inA);
  EXPECT_EQ(&inB->engine(), &b);
  EXPECT_EQ(GameManager::Instance(a), &inA);
  EXPECT_EQ(UpgradeManager::Instance(b)->hpValue, 0.0f);
  EXPECT_EQ(UpgradeManager::Instance(a), upgradesA);

  // Losing a's manager, or quitting a, leaves b's as it is.
  a.DestroyImmediate(inA.gameObject());
  EXPECT_EQ(GameManager::Existing(a), nullptr);
  EXPECT_EQ(GameManager::Existing(b), inB);
  a.Shutdown();
  EXPECT_EQ(UpgradeManager::Existing(a), nullptr);
  EXPECT_EQ(GameManager::Instance(b), inB);
  EXPECT_FALSE(GameManager::applicationIsQuitting(b));
}

TEST_F(GameFixture, LookupFindsTheNewScenesInstanceAfterAReload) {
  LoadLevel();
  GameManager* first = GameManager::Instance(engine);
  Ref<GameManager> firstRef(first);
  first->RestartLevel();
  Step();
  EXPECT_FALSE(firstRef);
  GameManager* second = GameManager::Instance(engine);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->gameObject().name, "(singleton) GameManager");
}

TEST(Singleton, LookupsGiveNothingOnceTheApplicationQuits) {
  Engine engine;
  engine.CreateObject("gm").AddComponent<GameManager>();
  ASSERT_NE(GameManager::Instance(engine), nullptr);
  engine.Shutdown();
  EXPECT_EQ(GameManager::Existing(engine), nullptr);
  EXPECT_TRUE(GameManager::applicationIsQuitting(engine));
  Engine next;  // a new application starts afresh
  EXPECT_FALSE(GameManager::applicationIsQuitting(next));
}

// Instance promises a manager to callers that dereference it unchecked; once shutdown has begun it
// has none to give: the asserting builds stop at that call, release builds give nullptr.
TEST(Singleton, InstanceAfterShutdownBeganIsAFault) {
  auto lateLookup = [] {
    Engine engine;
    engine.CreateObject("gm").AddComponent<GameManager>();
    engine.Shutdown();
    return GameManager::Instance(engine);
  };
#if defined(HS_ASSERTS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((void)lateLookup(), "Instance after shutdown began");
#else
  EXPECT_EQ(lateLookup(), nullptr);
#endif
}

TEST_F(GameFixture, SuccessInMenuAdvancesTheLevelAndLeavesTenCoinsOnTheFirstLevel) {
  engine.store().SetInt("FirstAttemp", 1);
  LoadLevel();
  EconomyManager::Instance(engine)->SetCoin(40);
  int raised = 0;
  GameManager::Instance(engine)->OnGameSuccess.SubscribeUnowned([&] { ++raised; });
  engine.input().QueueKey(Key::N, true);
  Step();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GameManager::Instance(engine)->gameStatus, GameManager::GameStatus::FINISH);
  EXPECT_EQ(engine.store().GetInt("level"), 1);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 10.0f);
  EXPECT_TRUE(UIManager::Instance(engine)->successPanel->activeSelf());
}

struct NextLevelCase {
  int storedLevelBeforeWin;
  float coinsAfter;
};

class NextLevelRestartCoins : public GameFixture, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelRestartCoins, ClearsTheBalanceOnlyWhenLeavingTheSecondLevel) {
  engine.store().SetInt("level", GetParam().storedLevelBeforeWin);
  engine.store().SetFloat("Money", 70);
  LoadLevel();
  GameManager::Instance(engine)->Success();  // advances the index
  GameManager::Instance(engine)->NextLevelRestart();
  Step(2);
  EXPECT_EQ(engine.store().GetFloat("Money"), GetParam().coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelRestartCoins,
                         ::testing::Values(NextLevelCase{1, 0.0f}, NextLevelCase{2, 70.0f}, NextLevelCase{4, 70.0f}));

TEST_F(GameFixture, RestartStopsTheOldScenesSubscribersEvenMidRaise) {
  LoadLevel();
  GameManager* gm = GameManager::Instance(engine);
  int late = 0;
  gm->OnGameSuccess.SubscribeUnowned([gm] { gm->RestartLevel(); });
  gm->OnGameSuccess.SubscribeUnowned([&] { ++late; });
  gm->Success();
  EXPECT_EQ(late, 0);
}

TEST_F(GameFixture, LevelIndexPicksDesignedThenRandomTemplates) {
  const auto& content = *testing::RepositoryContent();
  engine.store().SetInt("level", static_cast<int>(content.levels.size()) + 3);
  LoadLevel();
  Level* level = LevelManager::Instance(engine)->CurrentLevel();
  ASSERT_NE(level, nullptr);
  bool fromPool = false;
  for (const LevelDef& d : content.randomLevels) fromPool |= d.name == level->gameObject().name;
  EXPECT_TRUE(fromPool) << level->gameObject().name;
}

TEST_F(GameFixture, FieldFallbackIsUsedAndNothingWrittenUntilTheFirstWin) {
  Install();
  engine.LoadScene(kLevelScene);
  Step();
  LevelManager::Instance(engine)->level = 3;  // a designer's value, read when nothing is stored
  EXPECT_EQ(LevelManager::Instance(engine)->Level(), 3);
  EXPECT_FALSE(engine.store().HasKey("level"));
}

struct CoinCase {
  const char* what;
  float start;
  float change;  // added through SetCoin(Coin() + change)
  float expected;
};

class CoinWrites : public GameFixture, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinWrites, ClampAtZeroPersistAndRaise) {
  engine.store().SetInt("level", 3);
  LoadLevel();
  EconomyManager* eco = EconomyManager::Instance(engine);
  eco->SetCoin(GetParam().start);
  int raised = 0;
  eco->OnCoinChange.SubscribeUnowned([&] { ++raised; });
  eco->SetCoin(eco->Coin() + GetParam().change);
  EXPECT_EQ(eco->Coin(), GetParam().expected) << GetParam().what;
  EXPECT_EQ(engine.store().GetFloat("Money"), GetParam().expected);
  EXPECT_EQ(raised, 1);
}

INSTANTIATE_TEST_SUITE_P(Balance, CoinWrites,
                         ::testing::Values(CoinCase{"negative write", 0, -3, 0}, CoinCase{"overdraw", 20, -30, 0},
                                           CoinCase{"gain", 45, 5, 50}));

TEST_F(GameFixture, CoinQueriesAndTheFirstLevelExemption) {
  engine.store().SetFloat("Money", 20);
  engine.store().SetInt("level", 0);
  LoadLevel();
  EconomyManager* eco = EconomyManager::Instance(engine);
  EXPECT_EQ(eco->Coin(), 0.0f);  // the first level starts with no coins
  eco->SetCoin(20);
  EXPECT_TRUE(eco->CheckCoin(20));
  EXPECT_FALSE(eco->CheckCoin(20.5f));
  eco->SetCoinZero();  // ignored on the first level
  EXPECT_EQ(eco->Coin(), 20.0f);
  LevelManager::Instance(engine)->SetLevel(2);
  eco->SetCoinZero();
  EXPECT_EQ(eco->Coin(), 0.0f);
}

// A level ends one way: whatever comes after the first ending, the other ending is never declared.
struct SecondEndingCase {
  const char* what;
  bool firstIsWin;
  void (*first)(Engine&);
  void (*second)(Engine&);
};
void PrintTo(const SecondEndingCase& c, std::ostream* os) { *os << c.what; }

class SecondEnding : public GameFixture, public ::testing::WithParamInterface<SecondEndingCase> {};

TEST_P(SecondEnding, IsIgnoredOnceTheLevelHasEnded) {
  const SecondEndingCase& c = GetParam();
  engine.store().SetInt("level", 3);
  engine.store().SetInt("FirstAttemp", 1);
  engine.store().SetInt("Damagelevel", 2);
  LoadLevel();
  GameManager* gm = GameManager::Instance(engine);
  int wins = 0, losses = 0;
  gm->OnGameSuccess.SubscribeUnowned([&] { ++wins; });
  gm->OnGameFail.SubscribeUnowned([&] { ++losses; });
  gm->StartGame();
  c.first(engine);
  c.second(engine);
  Step(2);
  EXPECT_EQ(wins, c.firstIsWin ? 1 : 0) << c.what;
  EXPECT_EQ(losses, c.firstIsWin ? 0 : 1) << c.what;
  EXPECT_EQ(gm->ending(), c.firstIsWin ? GameManager::Ending::Success : GameManager::Ending::Fail) << c.what;
  UIManager* ui = UIManager::Instance(engine);
  EXPECT_EQ(ui->successPanel->activeSelf(), c.firstIsWin) << c.what;
  EXPECT_EQ(ui->failPanel->activeSelf(), !c.firstIsWin) << c.what;
  // A win advances the level and resets the upgrades; a loss keeps both.
  EXPECT_EQ(engine.store().GetInt("level"), c.firstIsWin ? 4 : 3) << c.what;
  EXPECT_EQ(engine.store().GetInt("Damagelevel"), c.firstIsWin ? 0 : 2) << c.what;
}

void Win(Engine& engine) { GameManager::Instance(engine)->Success(); }
void BreakWall(Engine& engine) {
  UIManager* ui = UIManager::Instance(engine);
  ui->SetWallHealth(ui->WallHealth() - 1e6f);
}
void PressN(Engine& e) {
  e.input().QueueKey(Key::N, true);
  e.Step(1.0f / 60);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SecondEnding,
    ::testing::Values(SecondEndingCase{"a thrown ball breaks the wall after the win", true, Win, BreakWall},
                      SecondEndingCase{"the success test fires after the wall fell", false, BreakWall, Win},
                      SecondEndingCase{"the developer key N after a loss", false, BreakWall, PressN}));

TEST_F(GameFixture, TheDeveloperKeyStillWinsAgainAfterAWin) {
  engine.store().SetInt("level", 3);
  LoadLevel();
  GameManager::Instance(engine)->Success();
  engine.input().QueueKey(Key::N, true);
  Step();
  EXPECT_EQ(engine.store().GetInt("level"), 5);  // the same ending may be declared again
}

// The stored level index reads into 0..kMaxLevelIndex: a damaged or edited save neither overflows
// the next index nor plays a random level for a negative one. The save itself is kept as it is.
struct StoredLevelCase {
  const char* what;
  int stored;
  int readAs;
  bool designed;  // plays the designed level of that index (else one from the random pool)
};
void PrintTo(const StoredLevelCase& c, std::ostream* os) { *os << c.what; }

class StoredLevel : public GameFixture, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevel, ReadsIntoItsRangeAndAWinNeverOverflows) {
  const StoredLevelCase& c = GetParam();
  std::vector<std::string> messages;
  engine.store().onMessage = [&](std::string_view line) { messages.emplace_back(line); };
  engine.store().SetInt("level", c.stored);
  engine.store().SetInt("FirstAttemp", 1);
  LoadLevel();
  LevelManager* levels = LevelManager::Instance(engine);
  EXPECT_EQ(levels->Level(), c.readAs) << c.what;
  const auto& content = *testing::RepositoryContent();
  const std::string played = levels->CurrentLevel()->gameObject().name;
  if (c.designed) {
    EXPECT_EQ(played, content.levels[static_cast<size_t>(c.readAs)].name) << c.what;
  } else {
    bool fromPool = false;
    for (const LevelDef& d : content.randomLevels) fromPool |= d.name == played;
    EXPECT_TRUE(fromPool) << c.what << ": " << played;
  }
  // The 1-based number reported: the index + 1, which no stored value can overflow.
  EXPECT_EQ(CountTrace(R"(level_started","fields":"{\"level\":)" + std::to_string(c.readAs + 1) + "}"), 1);
  ASSERT_EQ(messages.size(), c.stored == c.readAs ? 0u : 1u) << c.what;
  if (!messages.empty()) {
    EXPECT_NE(messages[0].find("\"level\" holds " + std::to_string(c.stored)), std::string::npos) << messages[0];
  }
  GameManager::Instance(engine)->Success();
  EXPECT_EQ(engine.store().GetInt("level"), std::min(c.readAs + 1, LevelManager::kMaxLevelIndex)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, StoredLevel,
    ::testing::Values(StoredLevelCase{"INT_MAX", std::numeric_limits<int>::max(), LevelManager::kMaxLevelIndex, false},
                      StoredLevelCase{"the last index", LevelManager::kMaxLevelIndex, LevelManager::kMaxLevelIndex, false},
                      StoredLevelCase{"-1: the first level, not a random one", -1, 0, true},
                      StoredLevelCase{"INT_MIN", std::numeric_limits<int>::min(), 0, true},
                      StoredLevelCase{"a designed level", 3, 3, true},
                      StoredLevelCase{"a random level", 40, 40, false}));

}  // namespace
}  // namespace hs::game
