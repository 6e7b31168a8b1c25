// The single instances, the game state and its events, the level index and the coin rules.
#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/upgrade_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/views/front_end_view.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;

// Drives the managers through an Engine and checks what they leave behind: stored values, panels,
// trace lines and the number of events raised. The Singleton tests mostly build bare engines to
// see when a lookup finds, makes or refuses an instance. The others use GameFixture, and where a
// test depends on saved progress it writes the store before LoadLevel, so that the scene starts
// from it. They then call a manager or queue a key, and step the engine where the effect needs a
// frame.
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
  // The Ref turns false when its object is destroyed. Comparing the raw pointers would prove
  // nothing, since the new manager may get the old one's address.
  EXPECT_FALSE(firstRef);
  GameManager* second = GameManager::Instance(engine);
  ASSERT_NE(second, nullptr);
  // A manager made by the lookup itself has "(singleton)" in its name, so another name shows that
  // this one came with the reloaded scene.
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
  // Starts from 40 so that the 10 found at the end must have been set by the win: it is neither
  // the old balance nor zero.
  EconomyManager::Instance(engine)->SetCoin(40);
  int raised = 0;
  GameManager::Instance(engine)->OnGameSuccess.SubscribeUnowned([&] { ++raised; });
  engine.input().QueueKey(Key::N, true);
  // A queued key is acted on in the next frame, so nothing has been raised before this step.
  Step();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GameManager::Instance(engine)->gameStatus, GameManager::GameStatus::FINISH);
  EXPECT_EQ(engine.store().GetInt("level"), 1);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 10.0f);
  EXPECT_TRUE(UIManager::Instance(engine)->successPanel->activeSelf());
}

struct NextLevelCase {
  // An index counted from 0, so 1 is the second level.
  int storedLevelBeforeWin;
  float coinsAfter;
};

class NextLevelRestartCoins : public GameFixture, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelRestartCoins, ClearsTheBalanceOnlyWhenLeavingTheSecondLevel) {
  engine.store().SetInt("level", GetParam().storedLevelBeforeWin);
  engine.store().SetFloat("Money", 70);
  LoadLevel();
  // The order matters, because NextLevelRestart then sees the index already advanced. With 1
  // stored, the win makes it 2 and the 70 coins are cleared; with 2 or 4 it becomes 3 or 5 and
  // they stay.
  GameManager::Instance(engine)->Success();  // advances the index
  GameManager::Instance(engine)->NextLevelRestart();
  Step(2);
  EXPECT_EQ(engine.store().GetFloat("Money"), GetParam().coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelRestartCoins,
                         ::testing::Values(NextLevelCase{1, 0.0f}, NextLevelCase{2, 70.0f}, NextLevelCase{4, 70.0f}));

// The first subscriber restarts the level while the event is still being raised. The second is
// then next in line but belongs to the scene being left, so it must not be called. Subscribing
// them the other way round would test nothing.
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
  // An index past the end of the designed levels. Which random template it leads to is left open;
  // the test asks only that the name is in the pool.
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
  // The field is a fallback that Level() returns while the store has no "level" key. Reading it
  // must not create the key, or the fallback would be frozen into the save.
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
  // A stored level other than the first keeps the first level's own coin rules out of these cases.
  engine.store().SetInt("level", 3);
  LoadLevel();
  EconomyManager* eco = EconomyManager::Instance(engine);
  eco->SetCoin(GetParam().start);
  int raised = 0;
  // Subscribed after the starting balance is set, so that write isn't counted. One event is
  // expected even when the balance stays the same: 0 - 3 is clamped to 0 and still raises.
  eco->OnCoinChange.SubscribeUnowned([&] { ++raised; });
  eco->SetCoin(eco->Coin() + GetParam().change);
  EXPECT_EQ(eco->Coin(), GetParam().expected) << GetParam().what;
  EXPECT_EQ(engine.store().GetFloat("Money"), GetParam().expected);
  EXPECT_EQ(raised, 1);
}

// The overdraw takes 30 from 20, and the -10 is stored as 0, both in the manager and under
// "Money".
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
  // A price equal to the balance can be paid: 20 covers 20 but not 20.5.
  EXPECT_TRUE(eco->CheckCoin(20));
  EXPECT_FALSE(eco->CheckCoin(20.5f));
  eco->SetCoinZero();  // ignored on the first level
  EXPECT_EQ(eco->Coin(), 20.0f);
  // Leaving the first level is enough to make the same SetCoinZero call take effect, without a
  // reload.
  LevelManager::Instance(engine)->SetLevel(2);
  eco->SetCoinZero();
  EXPECT_EQ(eco->Coin(), 0.0f);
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
void Nothing(Engine&) {}
void Play(Engine& engine) { GameManager::Instance(engine)->StartGame(); }
void PlayAndWin(Engine& engine) {
  Play(engine);
  Win(engine);
}
void PlayAndLose(Engine& engine) {
  Play(engine);
  BreakWall(engine);
}

// A level at index 3 with a bought upgrade, and counters of the two endings.
class EndingFixture : public GameFixture {
 protected:
  void LoadWithUpgrade() {
    engine.store().SetInt("level", 3);
    engine.store().SetInt("FirstAttemp", 1);
    engine.store().SetInt("Damagelevel", 2);
    LoadLevel();
    gm = GameManager::Instance(engine);
    ui = UIManager::Instance(engine);
    gm->OnGameSuccess.SubscribeUnowned([this] { ++wins; });
    gm->OnGameFail.SubscribeUnowned([this] { ++losses; });
  }
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  int wins = 0, losses = 0;
};

// The wall that breaks after a win declares no failure: a ball an enemy threw before the last enemy
// died, or enemies left at the wall after the developer key N. (The spawner's success test after the
// wall fell is disarmed at the spawner: wave_spawner_test.)
struct LateWallCase {
  const char* what;
  void (*win)(Engine&);
};
void PrintTo(const LateWallCase& c, std::ostream* os) { *os << c.what; }

class LateWall : public EndingFixture, public ::testing::WithParamInterface<LateWallCase> {};

TEST_P(LateWall, BreakingAfterTheWinDeclaresNoFailure) {
  const LateWallCase& c = GetParam();
  LoadWithUpgrade();
  gm->StartGame();
  c.win(engine);
  BreakWall(engine);
  Step(2);
  EXPECT_EQ(wins, 1) << c.what;
  EXPECT_EQ(losses, 0) << c.what;
  EXPECT_EQ(ui->WallHealth(), 0.0f) << c.what;  // the hit itself still lands
  EXPECT_TRUE(ui->successPanel->activeSelf()) << c.what;
  EXPECT_FALSE(ui->failPanel->activeSelf()) << c.what;
  EXPECT_EQ(CountTrace("level_failed"), 0) << c.what;
  EXPECT_EQ(engine.store().GetInt("level"), 4) << c.what;
  EXPECT_EQ(engine.store().GetInt("Damagelevel"), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Endings, LateWall,
                         ::testing::Values(LateWallCase{"a thrown ball breaks the wall after the win", Win},
                                           LateWallCase{"enemies break the wall after the developer key N", PressN}));

// The developer key N declares success in every state: before play, during it, and after the level
// has ended either way. Each press raises the win again: the level index advances once per press,
// the upgrades are reset, the success panel shows and the analytics hear of a completed level.
struct DeveloperKeyCase {
  const char* what;
  void (*before)(Engine&);
  int levelBefore;  // the stored index when N is pressed
  int winsBefore;
};
void PrintTo(const DeveloperKeyCase& c, std::ostream* os) { *os << c.what; }

class DeveloperKey : public EndingFixture, public ::testing::WithParamInterface<DeveloperKeyCase> {};

TEST_P(DeveloperKey, DeclaresSuccessInEveryState) {
  const DeveloperKeyCase& c = GetParam();
  LoadWithUpgrade();
  c.before(engine);
  ASSERT_EQ(engine.store().GetInt("level"), c.levelBefore) << c.what;
  const int completedBefore = CountTrace("level_completed");
  PressN(engine);
  Step();
  EXPECT_EQ(wins, c.winsBefore + 1) << c.what;
  EXPECT_EQ(CountTrace("level_completed"), completedBefore + 1) << c.what;
  EXPECT_EQ(gm->gameStatus, GameManager::GameStatus::FINISH) << c.what;
  EXPECT_TRUE(ui->successPanel->activeSelf()) << c.what;
  EXPECT_EQ(engine.store().GetInt("level"), c.levelBefore + 1) << c.what;
  EXPECT_EQ(engine.store().GetInt("Damagelevel"), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(States, DeveloperKey,
                         ::testing::Values(DeveloperKeyCase{"in the menu, before play", Nothing, 3, 0},
                                           DeveloperKeyCase{"during play", Play, 3, 0},
                                           DeveloperKeyCase{"after a win, again", PlayAndWin, 4, 1},
                                           DeveloperKeyCase{"after a loss, on the fail panel", PlayAndLose, 3, 0}));

// A reload (the pause overlay's restart) ends the holds of the old scene: the skill cards and the
// tutorial's pauses keep the game at time scale 0, and their own ends die with the scene's tweens,
// so the next attempt would start frozen. Fast time is no hold: it survives the reload, also when it
// replaced a tutorial pause before the reload (a tap during the speed-up pause).
class ReloadHold;
struct ReloadHoldCase {
  const char* what;
  int level;
  void (*hold)(ReloadHold&);
  float scaleBefore;  // the time scale at the reload
  float scaleAfter;   // the time scale the next attempt starts at
};
void PrintTo(const ReloadHoldCase& c, std::ostream* os) { *os << c.what; }

class ReloadHold : public GameFixture, public ::testing::WithParamInterface<ReloadHoldCase> {
 public:
  Engine& game() { return engine; }
  void Run(double seconds) { StepSeconds(seconds); }
  void Play() { GameManager::Instance(engine)->StartGame(); }
};

void CardsUp(ReloadHold& f) {
  f.Play();
  WavePanel* bar = UIManager::Instance(f.game())->wavePanel.Get();
  bar->SetSliderValue(bar->SliderValue() + 1000);
  f.Run(0.5);
}
void ShotTimerPause(ReloadHold& f) {
  f.Play();
  f.Run(4.5);  // the pause comes 4.2 s of real time after the start and lasts 2 s
}
void PauseThenFastTime(ReloadHold& f) {
  ShotTimerPause(f);
  f.game().clock().SetTimeScale(1.55f);  // as a quick tap of the speed-up pause sets it
}
void QuickTaps(ReloadHold& f) {
  f.Play();
  for (int i = 0; i < 2; ++i) {
    f.game().input().QueuePointerDown({540, 700});
    f.Run(0.05);
    f.game().input().QueuePointerUp({540, 700});
    f.Run(0.05);
  }
}

TEST_P(ReloadHold, EndsWithItsSceneAndFastTimeSurvives) {
  const ReloadHoldCase& c = GetParam();
  engine.store().SetInt("level", c.level);
  engine.store().SetInt("FirstAttemp", 1);
  engine.store().SetInt("TutorialFinish", 1);
  LoadLevel();
  c.hold(*this);
  ASSERT_EQ(engine.clock().timeScale(), c.scaleBefore) << c.what;
  ASSERT_TRUE(RestartCurrentLevel(engine));
  Step(2);
  EXPECT_EQ(engine.clock().timeScale(), c.scaleAfter) << c.what;
  // The next attempt runs: its game time advances from the start of play.
  GameManager::Instance(engine)->StartGame();
  const double before = engine.clock().time();
  StepSeconds(1);
  EXPECT_GT(engine.clock().time(), before + 0.9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ReloadHold,
    ::testing::Values(ReloadHoldCase{"the skill cards are up", 1, CardsUp, 0, 1},
                      ReloadHoldCase{"the tutorial's shot-timer pause", 0, ShotTimerPause, 0, 1},
                      ReloadHoldCase{"fast time replaced a tutorial pause", 0, PauseThenFastTime, 1.55f, 1.55f},
                      ReloadHoldCase{"fast time, no hold", 2, QuickTaps, 1.55f, 1.55f}));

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
  // Set before the level is stored and loaded, so that a message about the stored value is caught
  // whenever it is given.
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
  // One message if the value had to be brought into range and none if it was fine, although the
  // level is read more than once by now.
  ASSERT_EQ(messages.size(), c.stored == c.readAs ? 0u : 1u) << c.what;
  if (!messages.empty()) {
    EXPECT_NE(messages[0].find("\"level\" holds " + std::to_string(c.stored)), std::string::npos) << messages[0];
  }
  GameManager::Instance(engine)->Success();
  // A win writes the index that was read plus one, held at the maximum. A stored -1 is read as 0
  // and becomes 1; at kMaxLevelIndex the index stays where it is.
  EXPECT_EQ(engine.store().GetInt("level"), std::min(c.readAs + 1, LevelManager::kMaxLevelIndex)) << c.what;
}

// The last index is the edge that is still in range, so it gives no message. The designed case
// needs at least 4 designed levels in the content, and the random case at most 40.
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
