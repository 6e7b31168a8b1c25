// The keeper in the level scene: attempts across retries, what a win records, an attempt that ends
// once, and what the totals count (and leave out).
#include "game/records/record_keeper.h"

#include "game/core/economy_manager.h"
#include "game/core/level_manager.h"
#include "game/core/upgrade_manager.h"
#include "game/field/barrel.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "platform/physics/collider.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

class RecordKeeperTest : public FieldFixture {
 protected:
  [[nodiscard]] RecordBook book() { return RecordBook(engine.store()); }
  [[nodiscard]] UIManager& ui() { return *UIManager::Instance(engine); }
  // The attempt's results as play would leave them.
  void Played(int seconds, float wall, int kills = 0) {
    ui().wavePanel->count = seconds;
    ui().wallHealth = wall;
    EnemyManager::Instance(engine)->enemyCount = kills;
    ui().wavePanel->StopAllRoutines();  // the timer would count on
  }
  void Reload() {
    LevelManager::Instance(engine)->RestartLevel();
    Step(2);
  }
  GameManager& gm() { return *GameManager::Instance(engine); }
};

TEST_F(RecordKeeperTest, AttemptsCountAcrossRetriesAndTheWinRecordsWallTimeAndAttempts) {
  LoadAt(2);  // level 3
  StartQuietPlay();
  EXPECT_EQ(engine.store().GetInt("records.3.tries"), 1);
  gm().Fail();
  Reload();
  UpgradeManager::Instance(engine)->hpValue = 50;  // the wall's full health is 150 this time
  StartQuietPlay();
  Played(125, 75);
  gm().Success();
  EXPECT_EQ(book().Read(3), (LevelRecord{3, true, 50, 125, 2, 0}));
  EXPECT_EQ(CountTrace(R"("ev":"record","level":3,"wall":50,"time":125,"attempts":2,"stars":2,"first":true)"), 1);
  EXPECT_EQ(CountTrace(R"("ev":"attempt","level":3,"tries":2)"), 1);
  // The store advanced the level: the next attempt counts on level 4.
  Reload();
  StartQuietPlay();
  EXPECT_EQ(engine.store().GetInt("records.4.tries"), 1);
  EXPECT_EQ(engine.store().GetInt("records.3.tries", -1), 0);
}

// Each way an attempt can end, or seem to: only its first end counts, and a win no attempt began
// is no record.
TEST_F(RecordKeeperTest, AnAttemptEndsOnce) {
  struct Case {
    const char* what;
    bool start;
    std::vector<bool> ends;  // true: Success, false: Fail
    bool recorded;
    int won, statsLines;
  };
  const Case cases[] = {
      {"a win", true, {true}, true, 1, 1},
      {"N twice", true, {true, true}, true, 1, 1},
      {"N after a loss", true, {false, true}, false, 0, 1},
      {"N in the menu", false, {true}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.store().DeleteAll();
    trace.clear();
    LoadAt(2);
    if (c.start) StartQuietPlay();
    for (bool win : c.ends) win ? gm().Success() : gm().Fail();
    EXPECT_EQ(book().Read(3).won, c.recorded);
    EXPECT_EQ(CountTrace(R"("ev":"record")"), c.recorded ? 1 : 0);
    EXPECT_EQ(book().ReadStats().levelsWon, c.won);
    EXPECT_EQ(CountTrace(R"("ev":"stats")"), c.statsLines);
    EXPECT_EQ(engine.store().HasKey("records.3.tries"), c.start);
  }
}

TEST_F(RecordKeeperTest, TheTotalsCountKillsTimeCoinsEarnedAndBarrelsOfPlayOnly) {
  LoadAt(2, 40);
  EconomyManager& economy = *EconomyManager::Instance(engine);
  StartQuietPlay();
  economy.SetCoin(economy.Coin() + 5);   // a coin
  economy.SetCoin(economy.Coin() + 50);  // a wave's bonus
  economy.SetCoin(economy.Coin() - 20);  // spent: not taken off what was earned
  // A barrel blown up by a tap during play.
  engine.clock().SetTimeScale(0);
  GameObject& barrel = SpawnBarrel({40, 1.65f, 40});
  Step();
  Tap(barrel);
  Step();
  engine.clock().SetTimeScale(1);
  Played(30, 100, 7);
  gm().Fail();
  // After the end nothing more counts: a coin landing, a barrel tapped.
  economy.SetCoin(economy.Coin() + 5);
  engine.clock().SetTimeScale(0);
  GameObject& late = SpawnBarrel({40, 1.65f, 40});
  const ObjectId lateId = late.id();
  Step();
  Tap(late);  // it blows up and goes at the end of that frame
  Step(3);
  EXPECT_FALSE(engine.IsAlive(lateId)) << "the late barrel blew up too";
  EXPECT_EQ(book().ReadStats(), (Stats{0, 30, 7, 55, 1}));
}

TEST_F(RecordKeeperTest, TheFirstLevelsTenCoinsAtAWinAreNotEarned) {
  LoadAt(0, 3);
  StartQuietPlay();
  gm().Success();  // sets the balance to 10: the rule's, not the player's
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 10);
  EXPECT_EQ(book().ReadStats().coinsEarned, 0);
}

TEST_F(RecordKeeperTest, ABarrelThatBreaksTheWallIsCountedThoughTheAttemptEndsFirst) {
  LoadAt(2);
  StartQuietPlay();
  ui().wallHealth = 10;
  // A "Wall" trigger off the lane, and a barrel rolling into it.
  GameObject& wall = engine.CreateObject("TestWall");
  wall.tag = "Wall";
  wall.SetLayer(9);
  wall.transform().SetPosition({60, 1.5f, 0});
  wall.AddComponent<BoxCollider>(Vec3{6, 6, 1}).SetTrigger(true);
  SpawnBarrel({60, 1.65f, 6});
  StepSeconds(2.5);
  ASSERT_EQ(gm().gameStatus, GameManager::GameStatus::FINISH);
  EXPECT_EQ(book().ReadStats().barrelsBlown, 1);
}

// The scene going during an attempt (a restart from the pause overlay, the program quitting) still
// adds what was played.
TEST_F(RecordKeeperTest, WhatWasPlayedCountsWhenTheSceneGoesDuringAnAttempt) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "restart");
    engine.store().DeleteAll();
    LoadAt(2);
    StartQuietPlay();
    Played(12, 100, 3);
    Step();  // the keeper follows the counts as they change
    if (quit) engine.Shutdown();
    else Reload();
    EXPECT_EQ(book().ReadStats(), (Stats{0, 12, 3, 0, 0}));
    EXPECT_EQ(engine.store().GetInt("records.3.tries"), 1);
    EXPECT_FALSE(book().Read(3).won);
  }
}

}  // namespace
}  // namespace hs::game
