// The tutorial: the first level's set-up, its four steps in order with their pauses, and the
// second level's reminder.
#include <cmath>
#include <string>

#include "game/core/economy_manager.h"
#include "game/core/level_manager.h"
#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/skills/skill_panel.h"
#include "game/tutorial/tutorial.h"
#include "platform/effects/cutout_mask.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

class TutorialTest : public FieldFixture {
 protected:
  [[nodiscard]] Tutorial& tutorial() { return *Tutorial::Instance(engine); }
  [[nodiscard]] bool Shown(const Ref<GameObject>& panel) { return panel->activeSelf(); }
  [[nodiscard]] float Scale() { return engine.clock().timeScale(); }
  [[nodiscard]] bool Stopped() { return UIManager::Instance(engine)->isGameStop; }
  static bool ShapeOn(const GameObject& o) { return o.GetComponent<Collider>()->enabled(); }
  Barrel* FindBarrel() { return engine.FindObjectOfType<Barrel>(); }
  // The tutorial level with an empty lane. The experience bar never fills, so the skill cards (which
  // pause the game too) stay out of the way of the steps.
  void QuietTutorial() {
    LoadAt(0);
    UIManager::Instance(engine)->wavePanel->needLevelValue = {0, 0};
    StartQuietPlay();
  }
};

TEST_F(TutorialTest, TheHudElementsItHighlightsAreInTheScene) {
  LoadAt(0);
  ASSERT_TRUE(tutorial().secondImage);
  ASSERT_TRUE(tutorial().thirdImage);
  EXPECT_EQ(tutorial().secondImage->gameObject().name, "NormalBar");  // the shot timer
  EXPECT_EQ(&tutorial().thirdImage->transform(), UIManager::Instance(engine)->chronometer.Get());
}

TEST_F(TutorialTest, TheFirstLevelIsCutToOneWaveOfSixAndHoldsFastTimeOff) {
  LoadAt(0, 55);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 0.0f);
  EXPECT_TRUE(Stopped());
  WavePanel& panel = *UIManager::Instance(engine)->wavePanel;
  EXPECT_EQ(panel.needLevelValue[0], 2.0f);
  EXPECT_EQ(panel.needLevelValue[1], 50.0f);
  EXPECT_EQ(EnemyManager::Instance(engine)->waveSpawnCount, std::vector<int>{6});
  EXPECT_EQ(EnemyManager::Instance(engine)->waveSpawnTime[0], 6.0f);
  EXPECT_EQ(panel.waveText->text(), "1/1");
}

// The level's wave table as the set-up finds it, and what it leaves.
struct WaveTable {
  std::vector<int> counts;
  std::vector<float> times;
  std::vector<int> left;
};

class TutorialWaveTables : public TutorialTest, public ::testing::WithParamInterface<WaveTable> {};

TEST_P(TutorialWaveTables, OneWaveIsLeftWhateverTheTablesLength) {
  engine.store().SetInt("level", 0);
  if (engine.sceneCount() == 0) Install();
  engine.LoadScene(kLevelScene);
  Step();  // the scene is built at the end of this frame; its first-frame steps run in the next
  EnemyManager* em = EnemyManager::Instance(engine);
  em->waveSpawnCount = GetParam().counts;
  em->waveSpawnTime = GetParam().times;
  Step();
  EXPECT_EQ(em->waveSpawnCount, GetParam().left);
  ASSERT_FALSE(em->waveSpawnTime.empty());
  EXPECT_EQ(em->waveSpawnTime[0], 6.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TutorialWaveTables,
    ::testing::Values(WaveTable{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, std::vector<float>(10, 2), {6}},
                      WaveTable{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, std::vector<float>(12, 2), {6, 11, 12}},
                      WaveTable{{3, 4}, {2, 2}, {6}}, WaveTable{{3}, {2}, {6}}, WaveTable{{}, {}, {6}}));

TEST_F(TutorialTest, TheFourStepsComeInOrderWithTheirPauses) {
  QuietTutorial();
  Tutorial& t = tutorial();

  // 1. The shot timer, 4.2 s of real time after play begins, for 2 s of real time.
  StepSeconds(4.15);
  EXPECT_FALSE(Shown(t.tutorialPanel));
  StepSeconds(0.1);
  EXPECT_TRUE(Shown(t.tutorialPanel));
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(t.tutorialText1->text(), "Shoot Timer");
  EXPECT_FALSE(t.hand->gameObject().activeSelf());
  TapAt({540, 1500});  // taps change nothing: the fast-time control is held off
  EXPECT_EQ(Scale(), 0.0f);
  StepSeconds(2.0);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(Shown(t.tutorialPanel));
  EXPECT_EQ(t.tutorialText1->text(), "");

  // 2. The first coin, 2.5 s of game time after it appears, until it is tapped.
  GameObject& coin = SpawnCoin({1, 4, 28});
  Step();
  EXPECT_FALSE(ShapeOn(coin));
  Tap(coin);
  EXPECT_FALSE(coin.GetComponent<Coin>()->IsTouched());
  StepSeconds(2.4);
  EXPECT_FALSE(Shown(t.tutorialPanel2));
  StepSeconds(0.1);
  EXPECT_TRUE(Shown(t.tutorialPanel2));
  EXPECT_TRUE(ShapeOn(coin));
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(Scale(), 0.0f);
  const Vec2 onScreen = ScreenOf(coin.transform().position());
  // Placed in the frame the step came, before the coin's last bob of that frame.
  EXPECT_NEAR(t.coinImage->ScreenPosition().x, onScreen.x, 1.0f);
  EXPECT_NEAR(t.coinImage->ScreenPosition().y, onScreen.y, 1.0f);
  Barrel* barrel = FindBarrel();
  ASSERT_NE(barrel, nullptr);  // made by the coin step, shape off
  EXPECT_FALSE(ShapeOn(barrel->gameObject()));
  EXPECT_EQ(barrel->transform().position(), (Vec3{0, 1.65f, 90}));
  TapAt({540, 1500});  // empty screen: still paused
  EXPECT_EQ(Scale(), 0.0f);
  StepSeconds(3);
  Tap(coin);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(Shown(t.tutorialPanel2));
  EXPECT_TRUE(Stopped());

  // 3. The barrel, 11 s of game time after that tap, until it is tapped.
  StepSeconds(10.9);
  EXPECT_FALSE(Shown(t.tutorialPanel3));
  StepSeconds(0.1);
  EXPECT_TRUE(Shown(t.tutorialPanel3));
  EXPECT_TRUE(ShapeOn(barrel->gameObject()));
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_GT(barrel->transform().position().z, 20.0f);  // still rolling in the lane
  Ref<Barrel> barrelRef(barrel);
  Tap(barrel->gameObject());
  EXPECT_FALSE(barrelRef);  // exploded in the tap's frame and gone at its end
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(Shown(t.tutorialPanel3));

  // 4. The fast-time dial, 5 s of game time after the barrel tap, for 3 s of real time.
  StepSeconds(4.9);
  EXPECT_FALSE(Shown(t.tutorialPanel));
  StepSeconds(0.1);
  EXPECT_TRUE(Shown(t.tutorialPanel));
  EXPECT_FALSE(Stopped());
  EXPECT_TRUE(t.hand->gameObject().activeSelf());
  EXPECT_EQ(t.tutorialText->text(), "TAP TAP to Speed up");
  EXPECT_EQ(Scale(), 0.0f);
  StepSeconds(2.95);
  EXPECT_TRUE(Shown(t.tutorialPanel));
  StepSeconds(0.1);
  EXPECT_FALSE(Shown(t.tutorialPanel));
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(t.tutorialText->text(), "");
}

TEST_F(TutorialTest, DuringTheSpeedUpPauseTapsAlreadyCountAndTheEndSetsOne) {
  QuietTutorial();
  StepSeconds(7);  // past the shot-timer pause
  tutorial().SecondTutorial();
  StepSeconds(5.05);
  ASSERT_EQ(Scale(), 0.0f);
  TapAt({540, 1500});
  EXPECT_EQ(Scale(), 1.0f);  // a slow tap for the fast-time control: play resumes at once
  Step(10);
  TapAt({540, 1500});
  EXPECT_EQ(Scale(), 1.55f);  // a quick one speeds up
  StepSeconds(3);
  EXPECT_EQ(Scale(), 1.0f);  // the end of the pause sets 1 whatever it was
}

TEST_F(TutorialTest, LaterCoinsNeitherRestartTheCoinStepNorWaitAndAnotherCoinResumesTheBarrelStep) {
  QuietTutorial();
  StepSeconds(7);
  GameObject& first = SpawnCoin({1, 4, 28});
  Step();
  StepSeconds(2.6);
  Tap(first);
  GameObject& later = SpawnCoin({-4, 4, 32});
  Step();
  EXPECT_TRUE(ShapeOn(later));
  StepSeconds(3);
  EXPECT_EQ(Scale(), 1.0f);  // no second coin step
  StepSeconds(8.1);          // the barrel step
  ASSERT_TRUE(Shown(tutorial().tutorialPanel3));
  ASSERT_EQ(Scale(), 0.0f);
  Tap(later);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_TRUE(Shown(tutorial().tutorialPanel3));  // stays until the barrel is tapped
}

// The skill cards hold the game until a card is picked; the end of a tutorial pause and a coin tap
// of the tutorial level leave them holding it.
TEST_F(TutorialTest, NeitherAPausesEndNorACoinTapResumesPlayBehindTheOpenSkillCards) {
  QuietTutorial();
  StepSeconds(7);
  tutorial().SecondTutorial();
  StepSeconds(5.05);
  ASSERT_TRUE(Shown(tutorial().tutorialPanel));
  ASSERT_EQ(Scale(), 0.0f);
  GameObject& first = SpawnCoin({1, 4, 28});  // claims the coin step
  GameObject& other = SpawnCoin({-4, 4, 32});
  Step();
  UIManager::Instance(engine)->skillPanel->gameObject().SetActive(true);  // a full experience bar
  Step();
  Tap(other);
  EXPECT_TRUE(other.GetComponent<Coin>()->IsTouched());
  EXPECT_EQ(Scale(), 0.0f);
  StepSeconds(3);
  EXPECT_FALSE(Shown(tutorial().tutorialPanel));  // the pause is over...
  EXPECT_EQ(Scale(), 0.0f);                       // ...but the cards still hold the game
  (void)first;
}

// The reminder points at the fast-time dial, which is hidden in the menu: it comes with the start of
// play, when the dial pops up, and keeps its hole on the dial as it grows.
TEST_F(TutorialTest, TheSecondLevelShowsItsReminderOnceForThreeSecondsWhereTheDialIs) {
  LoadAt(1);
  Tutorial& t = tutorial();
  EXPECT_FALSE(Shown(t.tutorialPanel));
  EXPECT_FALSE(engine.store().HasKey("TutorialFinish"));
  GameManager::Instance(engine)->StartGame();
  EXPECT_TRUE(Shown(t.tutorialPanel));
  EXPECT_EQ(engine.store().GetInt("TutorialFinish", 0), 1);  // stored at once
  EXPECT_EQ(t.tutorialText->text(), "TAP TAP to Speed up");
  EXPECT_TRUE(t.hand->gameObject().activeSelf());
  EXPECT_FALSE(Stopped());
  StepSeconds(0.5);  // the dial's pop is over
  Transform* dial = UIManager::Instance(engine)->chronometer.Get();
  ASSERT_TRUE(dial->gameObject().activeInHierarchy());
  const Rect onScreen = dial->gameObject().GetComponent<RectTransform>()->ScreenRect();
  ASSERT_GT(onScreen.w, 10.0f);
  const Vec2 centre{onScreen.x + onScreen.w / 2, onScreen.y + onScreen.h / 2};
  EXPECT_NEAR(t.cutoutMask->holeCenter().x, centre.x, 1.0f);
  EXPECT_NEAR(t.cutoutMask->holeCenter().y, centre.y, 1.0f);
  EXPECT_GE(t.cutoutMask->hole().width, onScreen.w);
  StepSeconds(2.4);  // 2.9 s after play began
  EXPECT_TRUE(Shown(t.tutorialPanel));
  StepSeconds(0.2);
  EXPECT_FALSE(Shown(t.tutorialPanel));
  EXPECT_EQ(t.tutorialText->text(), "");
  engine.LoadScene(kLevelScene);
  Step(2);
  GameManager::Instance(engine)->StartGame();
  EXPECT_FALSE(Shown(tutorial().tutorialPanel));
}

// Up to the barrel step, with the first coin tapped at its step; the barrel is returned.
class TutorialBarrelStep : public TutorialTest {
 protected:
  Barrel& ReachBarrelStep() {
    QuietTutorial();
    StepSeconds(7);  // past the shot-timer pause
    GameObject& first = SpawnCoin({1, 4, 28});
    Step();
    StepSeconds(2.6);
    Tap(first);
    StepSeconds(11.05);
    Barrel* barrel = FindBarrel();
    EXPECT_TRUE(Shown(tutorial().tutorialPanel3));
    EXPECT_EQ(Scale(), 0.0f);
    return *barrel;
  }
  [[nodiscard]] bool RingOver(const Transform& object) {
    const Vec2 s = ScreenOf(object.position());
    const Vec2 ring = tutorial().barrelImage->ScreenPosition();
    return std::abs(ring.x - s.x) < 1 && std::abs(ring.y - s.y) < 1;
  }
};

TEST_F(TutorialBarrelStep, TheBarrelTakesTheTapThroughACoinInFrontOfIt) {
  Barrel& barrel = ReachBarrelStep();
  Ref<Barrel> barrelRef(barrel);
  // A coin on the line of sight, well in front of the barrel.
  const Vec3 eye = camera().transform().position();
  GameObject& coin = SpawnCoin(eye + (barrel.transform().position() - eye) * 0.6f);
  Step();
  ASSERT_TRUE(ShapeOn(coin));
  Tap(barrel.gameObject());
  EXPECT_FALSE(barrelRef);  // blown up by the tap
  EXPECT_FALSE(coin.GetComponent<Coin>()->IsTouched());
  EXPECT_FALSE(Shown(tutorial().tutorialPanel3));
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(tutorial().waitingStep(), Tutorial::WaitingStep::None);
  StepSeconds(5.05);
  EXPECT_EQ(tutorial().tutorialText->text(), "TAP TAP to Speed up");  // the speed-up step comes
}

// A tap on some other coin resumes play while the barrel overlay stays: the ring follows the rolling
// barrel, and when the barrel blows up at the wall without its tap the step ends all the same.
TEST_F(TutorialBarrelStep, TheRingFollowsTheBarrelAndItsStepEndsWhenTheBarrelIsGone) {
  Barrel& barrel = ReachBarrelStep();
  Ref<Barrel> barrelRef(barrel);
  GameObject& other = SpawnCoin({-8, 4, 20});
  Step();
  Tap(other);
  ASSERT_EQ(Scale(), 1.0f);
  const float startZ = barrel.transform().position().z;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    ASSERT_TRUE(RingOver(barrel.transform())) << "frame " << frame;
  }
  EXPECT_LT(barrel.transform().position().z, startZ - 5);  // it did roll
  EXPECT_TRUE(Shown(tutorial().tutorialPanel3));
  const float healthBefore = UIManager::Instance(engine)->WallHealth();
  for (int i = 0; i < 60 * 20 && barrelRef; ++i) Step();
  ASSERT_FALSE(barrelRef) << "the barrel never reached the wall";
  EXPECT_EQ(UIManager::Instance(engine)->WallHealth(), healthBefore - 20);
  Step();
  EXPECT_FALSE(Shown(tutorial().tutorialPanel3));
  EXPECT_EQ(tutorial().waitingStep(), Tutorial::WaitingStep::None);
  StepSeconds(5.05);
  EXPECT_TRUE(Shown(tutorial().tutorialPanel));
  EXPECT_EQ(tutorial().tutorialText->text(), "TAP TAP to Speed up");
}

TEST_F(TutorialTest, ACoinStepWhoseCoinIsRemovedWithoutItsTapEnds) {
  QuietTutorial();
  StepSeconds(7);
  GameObject& first = SpawnCoin({1, 4, 28});
  Step();
  StepSeconds(2.6);
  ASSERT_TRUE(Shown(tutorial().tutorialPanel2));
  engine.Destroy(first);
  Step(2);
  EXPECT_FALSE(Shown(tutorial().tutorialPanel2));
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(tutorial().waitingStep(), Tutorial::WaitingStep::None);
}

TEST_F(TutorialTest, ALevelThatEndsDuringAStepClosesItAndNoLaterStepOpens) {
  QuietTutorial();
  StepSeconds(7);
  SpawnCoin({1, 4, 28});
  Step();
  StepSeconds(2.6);
  ASSERT_TRUE(Shown(tutorial().tutorialPanel2));
  GameManager::Instance(engine)->Success();
  Step();
  EXPECT_FALSE(Shown(tutorial().tutorialPanel2));
  EXPECT_EQ(Scale(), 1.0f);
  const size_t from = trace.size();
  StepSeconds(20);  // the barrel step would have come 11 s after the coin
  for (size_t i = from; i < trace.size(); ++i) EXPECT_EQ(trace[i].find("TutorialCanvas"), std::string::npos) << trace[i];
}

TEST_F(TutorialTest, FromTheThirdLevelOnItDoesNothing) {
  LoadAt(2, 30);
  EXPECT_FALSE(Shown(tutorial().tutorialPanel));
  EXPECT_FALSE(Stopped());
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 30.0f);
  EXPECT_GT(EnemyManager::Instance(engine)->waveSpawnCount.size(), 1u);
  EXPECT_FALSE(engine.store().HasKey("TutorialFinish"));
}

TEST_F(TutorialTest, ARetryOfTheFirstLevelPlaysTheTutorialAgainFromNoCoins) {
  QuietTutorial();
  StepSeconds(7);
  SpawnCoin({1, 4, 28});
  Step();
  EXPECT_TRUE(tutorial().isCoinDone);
  GameManager::Instance(engine)->Fail();
  EconomyManager::Instance(engine)->SetCoin(25);
  LevelManager::Instance(engine)->RestartLevel();
  Step(2);
  EXPECT_FALSE(tutorial().isCoinDone);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 0.0f);
  EXPECT_EQ(EnemyManager::Instance(engine)->waveSpawnCount, std::vector<int>{6});
}

}  // namespace
}  // namespace hs::game
