// The wall's health and its failure rule, the wave panel's bar and timer, the boot loader.
#include <algorithm>
#include <cmath>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/loading_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/skills/skill_panel.h"
#include "game/core/upgrade_manager.h"
#include "platform/math/format.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;

class WallHealthTest : public GameFixture {
 protected:
  void SetUp() override {
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    ui = UIManager::Instance(engine);
    GameManager::Instance(engine)->OnGameFail.SubscribeUnowned([this] { ++fails; });
  }
  [[nodiscard]] size_t wallHits() {
    size_t n = 0;
    for (const PlayedSound& s : sounds().played()) n += s.clip == "wall_crunch" ? 1 : 0;
    return n;
  }
  UIManager* ui = nullptr;
  int fails = 0;
};

TEST_F(WallHealthTest, PlayStartsWithTheUpgradeAddedToBarAndLabel) {
  UpgradeManager::Instance(engine)->hpValue = 25;
  GameManager::Instance(engine)->StartGame();
  EXPECT_EQ(ui->WallHealth(), 125.0f);
  EXPECT_EQ(ui->currentHealthSlider->maxValue(), 125.0f);
  EXPECT_EQ(ui->currentHealthSlider->value(), 125.0f);
  EXPECT_EQ(ui->wallHealthText->text(), "125");
  EXPECT_EQ(wallHits(), 0u);  // the start of play is not a hit
}

TEST_F(WallHealthTest, TheBreakingBlowClampsFailsOnceAndShakesTwice) {
  GameManager::Instance(engine)->StartGame();
  ui->SetWallHealth(10);
  const size_t before = wallHits();
  ui->SetWallHealth(ui->WallHealth() - 15);
  EXPECT_EQ(ui->WallHealth(), 0.0f);
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(ui->failPanel->activeSelf());
  EXPECT_EQ(wallHits() - before, 2u);
  EXPECT_EQ(ui->wallHealthText->text(), "0");

  ui->SetWallHealth(ui->WallHealth() - 15);  // a ball still in flight
  EXPECT_EQ(ui->WallHealth(), 0.0f);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(GameManager::Instance(engine)->gameStatus, GameManager::GameStatus::FINISH);
}

TEST_F(WallHealthTest, ExactlyZeroIsNotYetLost) {
  GameManager::Instance(engine)->StartGame();
  ui->SetWallHealth(15);
  ui->SetWallHealth(ui->WallHealth() - 15);
  EXPECT_EQ(ui->WallHealth(), 0.0f);
  EXPECT_EQ(fails, 0);
  ui->SetWallHealth(72.5f);
  EXPECT_EQ(ui->wallHealthText->text(), "72.5");
}

TEST_F(WallHealthTest, TheShakeBringsTheWallBack) {
  Transform* body = LevelManager::Instance(engine)->CurrentLevel()->wallTransform->parent();
  const Vec3 start = body->localPosition();
  ui->SetWallHealth(90);
  Step(2);
  EXPECT_GT(body->localPosition().z, start.z);  // pushed back by the blow
  StepSeconds(0.5);
  EXPECT_NEAR(body->localPosition().z, start.z, 1e-5f);
}

// Blows 1 to 3 frames apart land while the previous shake is still moving the wall (each lasts
// 0.09 s, between 5 and 6 frames): every shake must still end where the wall stands at rest, and the
// wall's trigger and the enemies' target with it.
TEST_F(WallHealthTest, OverlappingShakesAlwaysEndAtTheRestPosition) {
  Transform* target = LevelManager::Instance(engine)->CurrentLevel()->wallTransform.Get();
  Transform* body = target->parent();
  const Vec3 rest = body->localPosition();
  const Vec3 targetAtRest = target->position();
  ui->SetWallHealth(1e6f);
  Step(10);
  constexpr int kGaps[] = {1, 2, 3, 1, 1, 3, 2};
  float widestSwing = 0;
  for (int blow = 0; blow < 1000; ++blow) {
    ui->SetWallHealth(ui->WallHealth() - 15);
    Step(kGaps[blow % 7]);
    widestSwing = std::max(widestSwing, std::abs(body->localPosition().z - rest.z));
  }
  // While shaking the wall never strays further than one shake's swing.
  EXPECT_LE(widestSwing, 0.15f + 1e-4f);
  StepSeconds(0.5);
  EXPECT_NEAR(body->localPosition().z, rest.z, 1e-5f);
  EXPECT_EQ(body->localPosition().x, rest.x);
  EXPECT_EQ(body->localPosition().y, rest.y);
  EXPECT_NEAR(target->position().z, targetAtRest.z, 1e-5f);
  EXPECT_FALSE(engine.tweens().IsTweening(body->objectId().Key()));
}

TEST_F(GameFixture, UpgradesAreHiddenOnTheFirstRunWhateverTheLevel) {
  engine.store().SetInt("level", 3);
  LoadLevel();
  EXPECT_FALSE(UIManager::Instance(engine)->upgrades->activeSelf());
  EXPECT_EQ(engine.store().GetInt("FirstAttemp"), 1);
}

TEST_F(GameFixture, UpgradesStayAfterTheFirstRunExceptOnTheFirstLevel) {
  engine.store().SetInt("FirstAttemp", 1);
  engine.store().SetInt("level", 1);
  LoadLevel();
  EXPECT_TRUE(UIManager::Instance(engine)->upgrades->activeSelf());
  LevelManager::Instance(engine)->SetLevel(0);
  LevelManager::Instance(engine)->RestartLevel();
  Step(2);
  EXPECT_FALSE(UIManager::Instance(engine)->upgrades->activeSelf());
}

class WavePanelTest : public GameFixture {
 protected:
  void SetUp() override {
    engine.store().SetInt("level", 2);
    LoadLevel();
    GameManager::Instance(engine)->StartGame();
    panel = UIManager::Instance(engine)->wavePanel.Get();
    skills = UIManager::Instance(engine)->skillPanel->gameObject().Path();
  }
  [[nodiscard]] bool SkillPanelShown() { return UIManager::Instance(engine)->skillPanel->gameObject().activeSelf(); }
  WavePanel* panel = nullptr;
  std::string skills;
};

TEST_F(WavePanelTest, FivePickupsFillANeedOfTenAndOpenTheCards) {
  panel->needLevelValue = {10, 20};
  for (int i = 0; i < 4; ++i) panel->SetSliderValue(panel->SliderValue() + 2);
  EXPECT_FLOAT_EQ(panel->slider->value(), 0.8f);
  EXPECT_FALSE(SkillPanelShown());
  panel->SetSliderValue(panel->SliderValue() + 2);
  EXPECT_FLOAT_EQ(panel->slider->value(), 1.0f);
  EXPECT_TRUE(SkillPanelShown());
  Step();  // the cards hold the game from the next update on
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
  panel->SetSliderValue(panel->SliderValue() + 2);  // a sixth pickup before the choice
  EXPECT_FLOAT_EQ(panel->slider->value(), 1.0f);

  panel->NextLevel();
  EXPECT_EQ(panel->slider->value(), 0.0f);
  panel->SetSliderValue(10);
  EXPECT_FLOAT_EQ(panel->slider->value(), 0.5f);  // the next threshold, 20, applies
}

TEST_F(WavePanelTest, ANeedOfZeroOrAFinishedLevelNeverOpensTheCards) {
  panel->needLevelValue = {0, 10};
  panel->SetSliderValue(100);
  EXPECT_EQ(panel->slider->value(), 0.0f);
  EXPECT_FALSE(SkillPanelShown());
  panel->NextLevel();
  GameManager::Instance(engine)->Fail();
  panel->SetSliderValue(50);
  EXPECT_FALSE(SkillPanelShown());
}

TEST_F(WavePanelTest, BeyondTheTableTheLastThresholdKeepsApplying) {
  panel->needLevelValue = {4};
  panel->NextLevel();
  panel->NextLevel();
  panel->SetSliderValue(2);
  EXPECT_FLOAT_EQ(panel->slider->value(), 0.5f);
}

TEST_F(WavePanelTest, TheTimerCountsRealSecondsWhilePaused) {
  EXPECT_EQ(panel->timerText->text(), "00:01");
  engine.clock().SetTimeScale(0);
  StepSeconds(3);
  EXPECT_EQ(panel->timerText->text(), "00:04");
  EXPECT_EQ(panel->count, 4);
}

TEST(TimerFormat, MinutesAndSeconds) {
  const std::pair<int, const char*> cases[] = {{59, "00:59"}, {60, "01:00"}, {125, "02:05"}, {6000, "100:00"}};
  for (auto [count, text] : cases) EXPECT_EQ(FormatMinutesSeconds(count), text);
}

// Boot: the frame on which the level scene is requested.
struct BootCase {
  float analyticsDelay;  // -1: never ready
  float controlTime;
  int expectedFrame;
};

class BootLoader : public ::testing::TestWithParam<BootCase> {};

TEST_P(BootLoader, RequestsTheLevelSceneOnce) {
  const BootCase c = GetParam();
  Engine engine;
  engine.analytics().SetInitDelay(c.analyticsDelay < 0 ? 1e9f : c.analyticsDelay);
  int loads = 0;
  int loadedAt = -1;
  engine.AddScene({"Boot", [&](Engine& e) { e.CreateObject("L").AddComponent<LoadingManager>().controlTime = c.controlTime; }});
  engine.AddScene({"Level", [&](Engine& e) {
                     ++loads;
                     loadedAt = static_cast<int>(e.clock().frameCount());
                   }});
  engine.LoadScene(0);
  for (int i = 0; i < 600; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loadedAt, c.expectedFrame);
}

// The boot scene is built at the end of frame 1 and its loader starts on frame 2. Ready at once:
// requested on frame 3. Never ready: once the frame times add up to controlTime (300 frames for
// 5 s, 30 for 0.5 s), on the frame after. Ready after 0.5 s of real time (frame 30): frame 31.
INSTANTIATE_TEST_SUITE_P(Waits, BootLoader,
                         ::testing::Values(BootCase{0, 5, 3}, BootCase{-1, 5, 302}, BootCase{-1, 0.5f, 32},
                                           BootCase{0.5f, 5, 31}));

}  // namespace
}  // namespace hs::game
