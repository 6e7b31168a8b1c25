// The wave spawner: waves one after another, bonus and wave text, success, spawn positions and
// kinds, barrels, and the loss that stops everything. The level's shooters are removed, so the
// enemies live until a test kills them.
#include <set>
#include <string>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/hud/wave_panel.h"
#include "game/core/character_control.h"
#include "platform/ui/label.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace hs::game {
namespace {

using testing::EnemyFixture;

class WaveSpawnerTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    Level* level = LevelManager::Instance(engine)->CurrentLevel();
    if (CharacterControl* roster = level->characterControl.Get()) engine.DestroyImmediate(roster->gameObject());
    GameManager::Instance(engine)->OnGameSuccess.SubscribeUnowned([this] { ++successes; });
    // The coins of the killed enemies bring experience; a full bar would pause the game for the
    // skill cards in the middle of the waves.
    ui->wavePanel->needLevelValue.assign(30, 1e9f);
  }
  void Waves(std::vector<int> counts, std::vector<float> times) {
    manager->waveSpawnCount = std::move(counts);
    manager->waveSpawnTime = std::move(times);
  }
  void Start() { GameManager::Instance(engine)->StartGame(); }
  // A wall that outlasts the test's enemies, so that play goes on.
  void StrongWall() { ui->SetWallHealth(1e6f); }
  void KillAll() {
    const std::vector<Ref<Enemy>> registered = manager->enemies;
    for (const Ref<Enemy>& e : registered)
      if (Enemy* enemy = e.Get()) enemy->DecreaseHealth(1e6f);
  }
  // Steps up to `seconds`, killing every enemy as it appears, until the level has been won.
  void PlayThrough(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && successes == 0; ++i) {
      KillAll();
      Step();
    }
  }
  [[nodiscard]] std::vector<std::string> WaveTexts() const {
    std::vector<std::string> out;
    for (const std::string& line : trace) {
      if (line.find("\"name\":\"HUD/WavePanel/WaveText\"") == std::string::npos) continue;
      const size_t at = line.find("\"text\":\"") + 8;
      out.push_back(line.substr(at, line.find('"', at) - at));
    }
    return out;
  }
  [[nodiscard]] float coins() { return EconomyManager::Instance(engine)->Coin(); }

  int successes = 0;
};

TEST_F(WaveSpawnerTest, TenWavesPayNineBonusesAndWriteTheWaveNumbersTwoToTen) {
  Waves(std::vector<int>(10, 2), std::vector<float>(10, 0.1f));
  const float before = coins();
  Start();
  PlayThrough(60);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(coins() - before, 9 * 50.0f);
  const std::vector<std::string> expected{"WAVE 2/10", "WAVE 3/10", "WAVE 4/10", "WAVE 5/10", "WAVE 6/10",
                                          "WAVE 7/10", "WAVE 8/10", "WAVE 9/10", "WAVE 10/10"};
  EXPECT_EQ(WaveTexts(), expected);
  EXPECT_EQ(manager->enemyCount, 20);
  EXPECT_EQ(manager->waveCount, 9);
}

TEST_F(WaveSpawnerTest, ThreeWavesStillWriteOutOfTenAndTheLastPaysNothing) {
  Waves({1, 1, 1}, {0.5f, 0.5f, 0.5f});
  const float before = coins();
  Start();
  PlayThrough(30);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(coins() - before, 100.0f);
  EXPECT_EQ(WaveTexts(), (std::vector<std::string>{"WAVE 2/10", "WAVE 3/10"}));
}

TEST_F(WaveSpawnerTest, ASingleWaveIsWonWithoutBonusOrText) {
  Waves({2}, {0.2f});
  const float before = coins();
  Start();
  PlayThrough(10);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(coins(), before);
  EXPECT_TRUE(WaveTexts().empty());
}

TEST_F(WaveSpawnerTest, SuccessComesOnTheFrameAfterTheLastWaveIsFoundCleared) {
  Waves({1}, {0.2f});
  Start();
  KillAll();  // the one enemy, spawned at once
  // The wait after the spawn (0.2 s), then the clearing test arms the success test...
  while (!manager->successArmed()) Step();
  EXPECT_EQ(successes, 0);
  Step();  // ...which fires on the next frame's update.
  EXPECT_EQ(successes, 1);
  StepSeconds(1);
  EXPECT_EQ(successes, 1);
}

TEST_F(WaveSpawnerTest, AWaveOfNoEnemiesGoesStraightToTheNextOne) {
  Waves({0, 1}, {5, 5});
  Start();
  EXPECT_EQ(manager->waveCount, 1);  // cleared at once, in the start of play itself
  Step();                            // the next wave starts at the tweens' next update
  EXPECT_EQ(manager->enemies.size(), 1u);
  EXPECT_EQ(WaveTexts(), (std::vector<std::string>{"WAVE 2/10"}));
}

TEST_F(WaveSpawnerTest, EachSpawnWaitsItsWaveTimeAndTheFirstComesAtOnce) {
  Waves({3}, {1.5f});
  Start();
  EXPECT_EQ(manager->enemies.size(), 1u);
  StepSeconds(1.45);
  EXPECT_EQ(manager->enemies.size(), 1u);
  StepSeconds(0.1);
  EXPECT_EQ(manager->enemies.size(), 2u);
  StepSeconds(1.5);
  EXPECT_EQ(manager->enemies.size(), 3u);
}

TEST_F(WaveSpawnerTest, SpawnsLieOnTheSpawnLineFacingTheWallAndTheFirstTwoWavesUseTwoTemplates) {
  Waves({40, 40, 40}, {0, 0, 0});
  std::set<std::string> early, late;
  Start();
  const float line = static_cast<float>(manager->range);
  EXPECT_EQ(line, 65.0f);
  for (int frame = 0; frame < 60 * 10 && successes == 0; ++frame) {
    for (const Ref<Enemy>& e : manager->enemies) {
      const Enemy* enemy = e.Get();
      if (enemy->canMove) continue;  // seen already (it walks from its first frame)
      const Vec3 p = enemy->transform().position();
      EXPECT_GE(p.x, -10.0f);
      EXPECT_LE(p.x, 11.0f);
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_EQ(p.z, line);
      EXPECT_NEAR(enemy->transform().forward().z, -1.0f, 1e-5);
      (manager->waveCount <= 1 ? early : late).insert(enemy->gameObject().name);
    }
    KillAll();
    Step();
  }
  EXPECT_EQ(early, (std::set<std::string>{"Linebacker", "Thrower"}));
  EXPECT_EQ(late, (std::set<std::string>{"Linebacker", "Thrower", "Hoop"}));
}

TEST_F(WaveSpawnerTest, ABarrelRollsInEveryTwentySecondsOnTheSpawnLineOfBarrels) {
  Waves({1000}, {1000});
  Start();
  StrongWall();
  StepSeconds(19.9);
  EXPECT_EQ(Count("barrel"), 0);
  int frames = 0;
  while (Count("barrel") == 0 && frames < 30) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 20 s after the start of play
  GameObject* barrel = engine.FindObject(manager->barrel->name);
  ASSERT_NE(barrel, nullptr);
  const Vec3 p = barrel->transform().position();
  EXPECT_GE(p.x, -10.0f);
  EXPECT_LE(p.x, 11.0f);
  EXPECT_EQ(p.y, 1.65f);
  EXPECT_EQ(p.z, 90.0f);
  EXPECT_NEAR(barrel->transform().eulerAngles().y, 90.0f, 1e-3);
  StepSeconds(20);
  EXPECT_EQ(Count("barrel"), 2);
}

TEST_F(WaveSpawnerTest, TheFirstLevelGetsNoBarrels) {
  engine.store().SetInt("level", 0);
  Waves({1000}, {1000});
  Start();
  StrongWall();
  StepSeconds(45);
  EXPECT_EQ(Count("barrel"), 0);
}

TEST_F(WaveSpawnerTest, WinningWhileABarrelWaitRunsLetsExactlyOneMoreBarrelCome) {
  Waves({1000}, {1000});
  Start();
  StepSeconds(5);
  GameManager::Instance(engine)->Success();
  StepSeconds(60);
  EXPECT_EQ(Count("barrel"), 1);
}

TEST_F(WaveSpawnerTest, LosingStopsSpawnsAndBarrelsAndIdlesEveryEnemy) {
  Waves({50}, {1});
  Start();
  StepSeconds(3.5);
  const size_t registered = manager->enemies.size();
  ASSERT_EQ(registered, 4u);
  const int spawned = Count("spawn");
  ui->SetWallHealth(-1);  // the wall falls
  for (const Ref<Enemy>& e : manager->enemies) EXPECT_FALSE(e->canMove);
  Step();
  for (const Ref<Enemy>& e : manager->enemies) EXPECT_TRUE(AnimatorOf(*e).IsInState("Idle"));
  std::vector<Vec3> where;
  for (const Ref<Enemy>& e : manager->enemies) where.push_back(e->transform().position());
  StepSeconds(30);
  EXPECT_EQ(Count("spawn"), spawned);
  EXPECT_EQ(Count("barrel"), 0);
  EXPECT_EQ(Count("idle"), static_cast<int>(registered));
  for (size_t i = 0; i < registered; ++i) EXPECT_EQ(manager->enemies[i]->transform().position(), where[i]);
}

TEST_F(WaveSpawnerTest, AWallFallingInTheFrameThatClearsAWaveStartsNoNextWave) {
  Waves({1, 1}, {0.1f, 0.1f});
  Start();
  KillAll();
  // The clearing test comes 0.1 s after the spawn and schedules the next wave for this frame's
  // tween pass; a ball landing in that same pass, before it, breaks the wall.
  engine.tweens().DelayedCall(0.1f, [this] { ui->SetWallHealth(-1); });
  StepSeconds(2);
  EXPECT_EQ(manager->waveCount, 1);  // the clearing test did run
  EXPECT_EQ(Count("spawn"), 1);
}

TEST_F(WaveSpawnerTest, AWallFallingInTheFrameTheLastWaveIsFoundClearedLosesTheLevelOnly) {
  Waves({1}, {0.1f});
  int losses = 0;
  GameManager::Instance(engine)->OnGameFail.SubscribeUnowned([&] { ++losses; });
  Start();
  KillAll();
  // The clearing test comes 0.1 s after the spawn and arms the success test; a ball landing in the
  // same frame's tween pass breaks the wall before the next frame's update could declare the win.
  engine.tweens().DelayedCall(0.1f, [this] { ui->SetWallHealth(-1); });
  StepSeconds(2);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_FALSE(manager->successArmed());
  EXPECT_EQ(engine.store().GetInt("level"), 2);  // not advanced
  EXPECT_FALSE(ui->successPanel->activeSelf());
}

TEST_F(WaveSpawnerTest, AWaveHoldingAStaggerEnemyIsNeverCleared) {
  Waves({1, 1}, {0.1f, 0.1f});
  Start();
  KillAll();
  Make("Zombie", {0, 0, 60});
  StepSeconds(2);
  KillAll();  // marked dead, but it has no death of its own
  StepSeconds(10);
  EXPECT_EQ(manager->waveCount, 0);
  EXPECT_EQ(manager->enemies.size(), 1u);
}

}  // namespace
}  // namespace hs::game
