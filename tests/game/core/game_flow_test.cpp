// The single instances, the game state and its events, the level index and the coin rules.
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
  UpgradeManager* made = UpgradeManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name, "(singleton) UpgradeManager");
  EXPECT_EQ(made->hpValue, 0.0f);  // defaults, not the content's values
  EXPECT_EQ(UpgradeManager::Instance(), made);
}

TEST_F(GameFixture, LookupFindsTheNewScenesInstanceAfterAReload) {
  LoadLevel();
  GameManager* first = GameManager::Instance();
  Ref<GameManager> firstRef(first);
  first->RestartLevel();
  Step();
  EXPECT_FALSE(firstRef);
  GameManager* second = GameManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->gameObject().name, "(singleton) GameManager");
}

TEST(Singleton, LookupsGiveNothingOnceTheApplicationQuits) {
  Engine engine;
  engine.CreateObject("gm").AddComponent<GameManager>();
  ASSERT_NE(GameManager::Instance(), nullptr);
  engine.Shutdown();
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_TRUE(GameManager::applicationIsQuitting());
  Engine next;  // a new application starts afresh
  EXPECT_FALSE(GameManager::applicationIsQuitting());
}

TEST_F(GameFixture, SuccessInMenuAdvancesTheLevelAndLeavesTenCoinsOnTheFirstLevel) {
  engine.store().SetInt("FirstAttemp", 1);
  LoadLevel();
  EconomyManager::Instance()->SetCoin(40);
  int raised = 0;
  GameManager::Instance()->OnGameSuccess.SubscribeUnowned([&] { ++raised; });
  engine.input().QueueKey(Key::N, true);
  Step();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GameManager::Instance()->gameStatus, GameManager::GameStatus::FINISH);
  EXPECT_EQ(engine.store().GetInt("level"), 1);
  EXPECT_EQ(EconomyManager::Instance()->Coin(), 10.0f);
  EXPECT_TRUE(UIManager::Instance()->successPanel->activeSelf());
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
  GameManager::Instance()->Success();  // advances the index
  GameManager::Instance()->NextLevelRestart();
  Step(2);
  EXPECT_EQ(engine.store().GetFloat("Money"), GetParam().coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelRestartCoins,
                         ::testing::Values(NextLevelCase{1, 0.0f}, NextLevelCase{2, 70.0f}, NextLevelCase{4, 70.0f}));

TEST_F(GameFixture, RestartStopsTheOldScenesSubscribersEvenMidRaise) {
  LoadLevel();
  GameManager* gm = GameManager::Instance();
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
  Level* level = LevelManager::Instance()->CurrentLevel();
  ASSERT_NE(level, nullptr);
  bool fromPool = false;
  for (const LevelDef& d : content.randomLevels) fromPool |= d.name == level->gameObject().name;
  EXPECT_TRUE(fromPool) << level->gameObject().name;
}

TEST_F(GameFixture, FieldFallbackIsUsedAndNothingWrittenUntilTheFirstWin) {
  Install();
  engine.LoadScene(kLevelScene);
  Step();
  LevelManager::Instance()->level = 3;  // a designer's value, read when nothing is stored
  EXPECT_EQ(LevelManager::Instance()->Level(), 3);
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
  EconomyManager* eco = EconomyManager::Instance();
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
  EconomyManager* eco = EconomyManager::Instance();
  EXPECT_EQ(eco->Coin(), 0.0f);  // the first level starts with no coins
  eco->SetCoin(20);
  EXPECT_TRUE(eco->CheckCoin(20));
  EXPECT_FALSE(eco->CheckCoin(20.5f));
  eco->SetCoinZero();  // ignored on the first level
  EXPECT_EQ(eco->Coin(), 20.0f);
  LevelManager::Instance()->SetLevel(2);
  eco->SetCoinZero();
  EXPECT_EQ(eco->Coin(), 0.0f);
}

}  // namespace
}  // namespace hs::game
