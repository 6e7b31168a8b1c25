// Floating-number popups at fixed frames: the number's text, following a target and outliving it,
// the rise, pop and fade, removal at the end of the lifetime, and scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/effects/floating_number.h"

namespace hs {
namespace {

constexpr float kDt = 1.0f / 60;

// One second of life, no rise or pop unless a test asks, so positions read exactly.
PopupStyle Plain() {
  PopupStyle s;
  s.lifetime = 1;
  s.rise = 0;
  s.punchScale = 1;
  s.offset = {0, 2, 0};
  return s;
}

class FloatingNumberTest : public ::testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  Engine engine;
  PopupSpawner popups;
};

TEST_F(FloatingNumberTest, ShowsTheNumberInTheGameFormat) {
  struct Case {
    float value;
    const char* prefix;
    const char* text;
  };
  const Case cases[] = {{55, "", "55"}, {72.5f, "", "72.5"}, {12.5f, "", "12.5"},     {0.1f, "", "0.1"},
                        {-3, "", "-3"}, {5, "+", "+5"},      {1000000, "", "1000000"}};
  for (const Case& c : cases) {
    PopupStyle style = Plain();
    style.prefix = c.prefix;
    EXPECT_EQ(popups.Spawn(engine, style, {}, c.value).text(), c.text);
  }
}

TEST_F(FloatingNumberTest, FollowsItsTargetAndStaysWhereItWasWhenTheTargetDies) {
  GameObject& enemy = engine.CreateObject("enemy");
  enemy.transform().SetPosition({1, 0, 5});
  FloatingNumber& popup = popups.SpawnOn(enemy.transform(), Plain(), 12.5f);
  EXPECT_EQ(popup.position(), (Vec3{1, 2, 5}));
  EXPECT_EQ(popup.transform().position(), (Vec3{1, 2, 5}));

  enemy.transform().SetPosition({3, 0, 4});
  Steps(1);
  EXPECT_TRUE(popup.isFollowing());
  EXPECT_EQ(popup.position(), (Vec3{3, 2, 4}));

  engine.Destroy(enemy);
  Steps(2);
  EXPECT_FALSE(popup.isFollowing());
  EXPECT_EQ(popup.position(), (Vec3{3, 2, 4}));
  EXPECT_TRUE(engine.IsAlive(popup.objectId())) << "the popup plays out without its target";
}

TEST_F(FloatingNumberTest, KeepsTheOffsetItWasSpawnedAtFromItsTarget) {
  GameObject& enemy = engine.CreateObject("enemy");
  FloatingNumber& popup = popups.Spawn(engine, Plain(), {0, 4, 0}, 7, &enemy.transform());
  enemy.transform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(popup.position(), (Vec3{10, 6, 0}));
}

TEST_F(FloatingNumberTest, RisesPopsAndFadesOverItsLifetime) {
  PopupStyle style = Plain();
  style.rise = 2;
  style.fadeDelay = 0.5f;
  style.punchScale = 1.5f;
  style.punchDuration = 0.2f;
  style.color = {1, 0, 0, 0.8f};
  FloatingNumber& popup = popups.Spawn(engine, style, {}, 5);
  EXPECT_EQ(popup.scale(), 1);
  EXPECT_EQ(popup.alpha(), 1);

  Steps(6);  // half the pop
  EXPECT_NEAR(popup.scale(), 1.5f, 1e-4);
  Steps(6);  // the pop is over
  EXPECT_NEAR(popup.scale(), 1, 1e-4);

  Steps(18);  // half its life: three quarters of the rise (it slows towards the top)
  EXPECT_NEAR(popup.position().y, 2 + 1.5f, 1e-4);
  EXPECT_NEAR(popup.alpha(), 1, 1e-4);

  Steps(15);  // half the fade
  EXPECT_NEAR(popup.alpha(), 0.5f, 1e-4);
  EXPECT_NEAR(popup.color().a, 0.4f, 1e-4);
  EXPECT_NEAR(popup.transform().localScale().x, 1, 1e-6);
}

TEST_F(FloatingNumberTest, RemovesItselfAtTheEndOfItsLifetime) {
  const ObjectId id = popups.Spawn(engine, Plain(), {}, 5).objectId();
  Steps(59);
  EXPECT_TRUE(engine.IsAlive(id));
  Steps(1);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(FloatingNumberTest, PausedTimeHoldsScaledPopups) {
  PopupStyle realTime = Plain();
  realTime.useUnscaledTime = true;
  const ObjectId scaled = popups.Spawn(engine, Plain(), {}, 1).objectId();
  const ObjectId unscaled = popups.Spawn(engine, realTime, {}, 2).objectId();
  engine.clock().SetTimeScale(0);
  Steps(120);
  EXPECT_TRUE(engine.IsAlive(scaled));
  EXPECT_FALSE(engine.IsAlive(unscaled));
}

TEST_F(FloatingNumberTest, TwoPopupsOnOneSpotAreIndependentAndJitterIsSeeded) {
  PopupStyle style = Plain();
  style.jitter = 0.5f;
  GameObject& enemy = engine.CreateObject("enemy");
  FloatingNumber& a = popups.SpawnOn(enemy.transform(), style, 1);
  FloatingNumber& b = popups.SpawnOn(enemy.transform(), style, 2);
  EXPECT_NE(a.objectId(), b.objectId());
  EXPECT_NE(a.position(), b.position());
  EXPECT_LE(std::abs(a.position().x), 0.5f);
  EXPECT_EQ(a.position().y, 2) << "jitter is sideways only";

  PopupSpawner again;
  EXPECT_EQ(again.SpawnOn(enemy.transform(), style, 1).position(), a.position());

  engine.Destroy(a.gameObject());
  Steps(1);
  EXPECT_TRUE(engine.IsAlive(b.objectId()));
}

TEST_F(FloatingNumberTest, SimultaneousPopupsOnOneTargetStackInAColumn) {
  PopupStyle style = Plain();
  style.stackSpacing = 1.2f;
  style.textSize = 0.5f;
  const float line = 0.6f;
  GameObject& enemy = engine.CreateObject("enemy");
  GameObject& other = engine.CreateObject("other");
  other.transform().SetPosition({4, 0, 0});

  // Three hits in one frame: a column, one line apart, each on top of the last.
  const float a = popups.SpawnOn(enemy.transform(), style, 1).position().y;
  const float b = popups.SpawnOn(enemy.transform(), style, 2).position().y;
  const float c = popups.SpawnOn(enemy.transform(), style, 3).position().y;
  EXPECT_FLOAT_EQ(b - a, line);
  EXPECT_FLOAT_EQ(c - b, line);
  // Another target, a popup of another style and a style without stacking start at the base.
  EXPECT_FLOAT_EQ(popups.SpawnOn(other.transform(), style, 4).position().y, a);
  PopupStyle money = style;
  money.name = "Money";
  EXPECT_FLOAT_EQ(popups.SpawnOn(enemy.transform(), money, 5).position().y, a);
  EXPECT_FLOAT_EQ(popups.SpawnOn(enemy.transform(), Plain(), 6).position().y, a);

  // Once the column is older than the stacking window, a new hit starts at the base again.
  Steps(static_cast<int>(style.stackWindow / kDt) + 2);
  EXPECT_FLOAT_EQ(popups.SpawnOn(enemy.transform(), style, 7).position().y, a);

  // Without a target, popups on the same spot stack; a spot farther than a line away does not.
  const float d = popups.Spawn(engine, style, {0, 0, 20}, 8).position().y;
  EXPECT_FLOAT_EQ(popups.Spawn(engine, style, {0.1f, 0, 20}, 9).position().y - d, line);
  EXPECT_FLOAT_EQ(popups.Spawn(engine, style, {2, 0, 20}, 10).position().y, d);
}

TEST_F(FloatingNumberTest, ASceneLoadRemovesPopups) {
  const int scene = engine.AddScene({"level", [](Engine&) {}});
  engine.LoadScene(scene);
  Steps(1);
  const ObjectId id = popups.Spawn(engine, Plain(), {}, 5).objectId();
  engine.ReloadScene();
  Steps(1);  // loads happen at the end of a frame
  EXPECT_FALSE(engine.IsAlive(id));
}

}  // namespace
}  // namespace hs
