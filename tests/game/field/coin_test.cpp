// Coins: hovering, the tap and the flight that pays 5, the content operations, and the experience
// grant of the XP component.
#include "game/field/coin.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/tutorial/tutorial.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/mesh_renderer.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

const Vec3 kDrop{2, 4, 30};

class CoinTest : public FieldFixture {
 protected:
  void SetUp() override {
    LoadAt(2, 40);
    coinObject = &SpawnCoin(kDrop);
    coin = coinObject->GetComponent<Coin>();
    id = coinObject->id();
    Step();  // the coin's first frame
  }
  [[nodiscard]] bool CoinAlive() const { return engine.IsAlive(id); }

  GameObject* coinObject = nullptr;
  Coin* coin = nullptr;
  ObjectId id;
};

TEST_F(CoinTest, HoversBobbingToTwoAndTurningOnceEveryFourSeconds) {
  const Transform& t = coinObject->transform();
  StepSeconds(1.5);
  // (The tweens began in the coin's first frame, one frame before the steps counted here.)
  EXPECT_NEAR(t.position().y, 3.0f, 0.02f);  // half way down, linearly
  EXPECT_NEAR(t.eulerAngles().y, 135.0f, 2.0f);
  StepSeconds(1.5);
  EXPECT_NEAR(t.position().y, 2.0f, 0.02f);
  StepSeconds(3.0);
  EXPECT_NEAR(t.position().y, 4.0f, 0.02f);  // and back up
  EXPECT_FLOAT_EQ(t.position().x, kDrop.x);
}

TEST_F(CoinTest, ATapPaysFiveOnceAtTheEndOfItsHalfSecondFlight) {
  Tap(*coinObject);  // the flight starts in the frame of the tap
  EXPECT_TRUE(coin->IsTouched());
  EXPECT_EQ(coinObject->transform().parent(), &camera().transform());
  Step(24);
  Tap(*coinObject);  // a second tap on the flying coin changes nothing (0.42 s later: not fast time)
  Step(3);           // 29 frames after the first tap
  EXPECT_EQ(Coins(), 40.0f);
  ASSERT_TRUE(CoinAlive());
  Step();  // the 30th: 0.5 s
  EXPECT_EQ(Coins(), 45.0f);
  EXPECT_FALSE(CoinAlive());
  Step(60);
  EXPECT_EQ(Coins(), 45.0f);
}

TEST_F(CoinTest, TheFlightEndsAtTheCoinIconInFrontOfTheCamera) {
  Tap(*coinObject);
  Step(28);
  const Vec3 s = camera().WorldToScreenPoint(coinObject->transform().position());
  const Vec2 icon = UIManager::Instance(engine)->coinIcon->gameObject().GetComponent<RectTransform>()->ScreenPosition();
  EXPECT_NEAR(s.x, icon.x, 6.0f);  // one frame before the end of the flight
  EXPECT_NEAR(s.y, icon.y, 6.0f);
  EXPECT_NEAR(s.z, Coin::kIconDepth, 0.5f);
}

TEST_F(CoinTest, ShrinkingAwayRemovesAHoveringCoinWithoutPaying) {
  coinObject->SendMessage("DestroyIt");
  StepSeconds(0.25);
  EXPECT_FALSE(CoinAlive());
  EXPECT_EQ(Coins(), 40.0f);
}

TEST_F(CoinTest, ShrinkingAwayLeavesAFlyingCoinAlone) {
  Tap(*coinObject);
  coinObject->SendMessage("DestroyIt");
  Step(5);
  EXPECT_EQ(coinObject->transform().localScale(), Vec3(1, 1, 1));
  Step(30);
  EXPECT_EQ(Coins(), 45.0f);
}

TEST_F(CoinTest, TheHitFlashAlternatesUntilTheCoinIsTapped) {
  const MeshRenderer& mesh = *coinObject->GetComponent<MeshRenderer>();
  const Color own = mesh.color;
  coinObject->SendMessage("OpenHitFlash");
  EXPECT_EQ(mesh.color, coin->whiteMat.color);
  Step(3);
  EXPECT_EQ(mesh.color, own);
  Step(3);
  EXPECT_EQ(mesh.color, coin->whiteMat.color);
  Tap(*coinObject);
  Step(12);
  EXPECT_EQ(mesh.color, own);  // the flash ends on its own look
}

TEST_F(CoinTest, ItsExperienceBurstFliesIntoTheBarAndGrantsTwo) {
  WavePanel* panel = UIManager::Instance(engine)->wavePanel.Get();
  EXPECT_EQ(panel->SliderValue(), 0.0f);
  StepSeconds(1.15);
  EXPECT_EQ(panel->SliderValue(), 0.0f);
  StepSeconds(0.1);
  EXPECT_EQ(panel->SliderValue(), 2.0f);
  StepSeconds(3);
  EXPECT_EQ(panel->SliderValue(), 2.0f);
  EXPECT_EQ(engine.FindObject("XPEffect"), nullptr);  // removed once its particles have landed
}

class XpTest : public FieldFixture {};

TEST_F(XpTest, EachPickupGrantsTwo1200MsAfterItsOwnFirstFrameEvenIfGone) {
  LoadAt(2);
  WavePanel* panel = UIManager::Instance(engine)->wavePanel.Get();
  GameObject& first = Spawn(MakeXpTemplate(content()), {0, 1, 20});
  Step();
  StepSeconds(0.5);
  GameObject& second = Spawn(MakeXpTemplate(content()), {0, 1, 25});
  Step();
  engine.DestroyImmediate(second);  // the grant does not need its object
  StepSeconds(0.7);                 // 1.2 s after the first one's first frame
  EXPECT_EQ(panel->SliderValue(), 2.0f);
  StepSeconds(0.5);
  EXPECT_EQ(panel->SliderValue(), 4.0f);
  (void)first;
}

class TutorialLevelCoins : public FieldFixture {};

TEST_F(TutorialLevelCoins, TheFirstCoinWaitsForItsStepLaterOnesCanBeTappedAtOnce) {
  LoadAt(0);
  StartQuietPlay();
  GameObject& first = SpawnCoin(kDrop);
  GameObject& second = SpawnCoin(kDrop + Vec3{-5, 0, 5});
  Step();
  EXPECT_TRUE(Tutorial::Instance(engine)->isCoinDone);
  Tap(first);
  EXPECT_FALSE(first.GetComponent<Coin>()->IsTouched());
  engine.clock().SetTimeScale(1.55f);  // fast time: any coin tap of this level brings back 1
  Tap(second);
  EXPECT_TRUE(second.GetComponent<Coin>()->IsTouched());
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
}

}  // namespace
}  // namespace hs::game
