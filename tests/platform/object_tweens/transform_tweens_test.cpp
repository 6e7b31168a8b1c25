// Transform tweens through a running engine: moves, axes, scale, rotations, jumps and destruction.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/object_tweens/transform_tweens.h"

namespace hs::test {
namespace {

class TransformTweenTest : public ::testing::Test {
 protected:
  void Step(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  static void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
  }

  Engine engine;
  GameObject& object = engine.CreateObject("subject");
  Transform& t = object.transform();
  uint64_t key = object.objectId().Key();
};

TEST_F(TransformTweenTest, MovesAxesAndScaleReachTheirEndsUnderTheObjectsKey) {
  t.SetPosition({1, 2, 3});
  DoMove(t, {5, 2, 3}, 1).SetEase(Ease::Linear);
  EXPECT_TRUE(engine.tweens().IsTweening(key));
  Step(0.25f, 2);
  EXPECT_EQ(t.position(), (Vec3{3, 2, 3}));
  Step(0.25f, 2);
  EXPECT_EQ(t.position(), (Vec3{5, 2, 3}));

  DoLocalMoveY(t, 4, 0.5f).SetEase(Ease::Linear);
  DoScale(t, 3.0f, 0.5f).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_EQ(t.localPosition(), (Vec3{5, 3, 3}));  // x and z untouched
  EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
  Step(0.25f);
  EXPECT_FALSE(engine.tweens().IsTweening(key));
}

TEST_F(TransformTweenTest, ScalePopIsRelativeAndComesBack) {
  DoScale(t, 0.15f, 0.05f).SetRelative().SetLoops(2, LoopType::Yoyo);
  Step(0.05f);
  ExpectNear(t.localScale(), {1.15f, 1.15f, 1.15f});
  Step(0.05f);
  EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TransformTweenTest, FullTurnGoesAllTheWayFastTakesTheShortWay) {
  struct Case {
    RotateMode mode;
    float yAtHalf;
  };
  for (const Case c : {Case{RotateMode::FullTurn, 135}, Case{RotateMode::Fast, 315}}) {
    SCOPED_TRACE(c.mode == RotateMode::FullTurn ? "full turn" : "fast");
    t.SetLocalEulerAngles({0, 0, 0});
    DoLocalRotate(t, {0, 270, 0}, 1, c.mode).SetEase(Ease::Linear);
    Step(0.25f, 2);
    EXPECT_NEAR(t.localEulerAngles().y, c.yAtHalf, 1e-3);
    Step(0.25f, 2);
    EXPECT_NEAR(t.localEulerAngles().y, 270, 1e-3);
  }
}

TEST_F(TransformTweenTest, EndlessFullTurnSpinsOncePerLoop) {
  DoRotate(t, {0, 360, 0}, 4, RotateMode::FullTurn).SetEase(Ease::Linear).SetLoops(-1);
  const float expected[] = {90, 180, 270, 0, 90};
  for (float y : expected) {
    Step(0.25f, 4);
    const float got = t.eulerAngles().y;
    EXPECT_NEAR(got >= 359.99f ? got - 360 : got, y, 1e-3);
  }
}

TEST_F(TransformTweenTest, JumpArcsOnTopOfTheStraightMove) {
  struct Case {
    int jumps;
    float yAtQuarter, yAtHalf;
  };
  for (const Case c : {Case{1, 1.5f, 2}, Case{2, 2, 0}}) {
    SCOPED_TRACE(c.jumps);
    t.SetPosition({0, 0, 0});
    DoJump(t, {4, 0, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_EQ(t.position(), (Vec3{1, c.yAtQuarter, 0}));
    Step(0.25f);
    EXPECT_EQ(t.position(), (Vec3{2, c.yAtHalf, 0}));
    Step(0.25f, 2);
    EXPECT_EQ(t.position(), (Vec3{4, 0, 0}));
  }
}

TEST_F(TransformTweenTest, LocalJumpFollowsTheParent) {
  GameObject& hoop = engine.CreateObject("hoop");
  hoop.transform().SetPosition({10, 0, 0});
  t.SetParent(&hoop.transform(), false);
  t.SetLocalPosition({0, 4, 0});
  DoLocalJump(t, {0, 0, 0}, 4, 1, 1).SetEase(Ease::Linear);
  Step(0.25f, 2);
  hoop.transform().SetPosition({12, 0, 0});  // the hoop walks on
  Step(0.25f, 2);
  EXPECT_EQ(t.position(), (Vec3{12, 0, 0}));
}

TEST_F(TransformTweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
  GameObject& hand = engine.CreateObject("hand");
  DoMoveX(t, 1, 1).SetEase(Ease::Linear);
  DoMoveX(hand.transform(), 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  engine.clock().SetTimeScale(0);
  Step(0.25f, 2);
  EXPECT_EQ(t.position().x, 0);
  EXPECT_EQ(hand.transform().position().x, 0.5f);
}

TEST_F(TransformTweenTest, DestroyedObjectDropsItsTweensWithoutCompletion) {
  int completions = 0;
  DoMove(t, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
  DoScale(t, 2.0f, 1).OnComplete([&] { ++completions; });
  Step(0.25f);
  engine.Destroy(object);  // at the end of this frame
  Step(0.25f);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
  Step(0.25f, 4);
  EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweenTest, ObjectDestroyedAtOnceByItsOwnTweensCompletion) {
  // A coin: its flight's completion destroys it at once while its spin still runs.
  const ObjectId id = object.objectId();
  DoRotate(t, {0, 360, 0}, 4, RotateMode::FullTurn).SetLoops(-1);
  DoMove(t, {0, 5, 0}, 0.5f).OnComplete([this] { engine.DestroyImmediate(object); });
  Step(0.25f, 2);
  EXPECT_FALSE(engine.IsAlive(id));
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
  Step(0.25f, 2);
}

}  // namespace
}  // namespace hs::test
