// Value tweens: start values, relative and from-tweens, loops, eases, delays, time kinds, numbers.
#include <array>

#include "tests/platform/tween/tween_fixture.h"

namespace hs::test {
namespace {

// Pumps a TweenSystem by hand with fixed steps and compares the animated values and callback
// counts after them. Most tests use the fixture's linear tween of x, so an expected value is start
// plus distance times elapsed share. Steps such as 0.25 and 0.5 are exact in binary, which lets
// floats be compared with EXPECT_EQ; sums of 0.1 or 1/60 are not, and have a test of their own.
// Nothing advances between updates, so a check placed before the first step sees what creation
// alone did.
TEST_F(TweenTest, StartValueIsReadOnTheFirstUpdateNotAtCreation) {
  x = 2;
  MoveX(6, 1);
  x = 4;  // changed after creation, before the first update
  EXPECT_EQ(x, 4);
  Step(0.25f);
  EXPECT_EQ(x, 4.5f);
  Step(0.25f, 3);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, RelativeEndIsStartPlusDelta) {
  x = 1;
  int completions = 0;
  MoveX(2, 1).SetRelative().OnComplete([&] { ++completions; });
  Step(0.5f);
  EXPECT_EQ(x, 2);
  Step(0.5f);
  EXPECT_EQ(x, 3);
  // One step past the end shows that a finished tween neither moves x nor completes again.
  Step(0.5f);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAtOnceAndEndsAtTheCurrentOne) {
  struct Case {
    bool relative;
    float given;
    float expectedStart;
  };
  // Both rows start at 1, the second because 5 + -4 = 1, so they share the midpoint 3 and the end
  // 5.
  for (const Case c : {Case{false, 1, 1}, Case{true, -4, 1}}) {
    SCOPED_TRACE(c.relative ? "relative" : "absolute");
    x = 5;
    // From writes the start value at once, so SetRelative comes before it in the chain.
    MoveX(c.given, 1).SetRelative(c.relative).From();
    EXPECT_EQ(x, c.expectedStart);  // before any update
    Step(0.5f);
    EXPECT_EQ(x, 3);
    Step(0.5f);
    EXPECT_EQ(x, 5);
  }
}

TEST_F(TweenTest, LoopsGiveExactValuesAtFixedSteps) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> values;  // after each 0.25 s step; the last step completes the tween
  };
  // On an inner boundary the time already belongs to the next loop: restart shows 0 there, not 1,
  // and 1 appears just at the very end. Yoyo shows 1 at its turn either way, and an even loop
  // count ends back at 0.
  const Case cases[] = {
      {"once", LoopType::Restart, 1, {0.25f, 0.5f, 0.75f, 1}},
      {"restart x2", LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
      {"yoyo x2", LoopType::Yoyo, 2, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
      {"yoyo x3", LoopType::Yoyo, 3, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x = 0;
    int completions = 0;
    Tween t = MoveX(1, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    for (size_t i = 0; i < c.values.size(); ++i) {
      Step(0.25f);
      EXPECT_EQ(x, c.values[i]) << "step " << i + 1;
      EXPECT_EQ(completions, i + 1 == c.values.size() ? 1 : 0) << "step " << i + 1;
    }
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, EndlessYoyoRunsOnAndCannotBeCompleted) {
  Tween t = MoveX(1, 1).SetLoops(-1, LoopType::Yoyo);
  // 400 steps of 0.25 s make 100 loops, an even number, so the yoyo is back at its start.
  Step(0.25f, 400);  // 100 loops
  EXPECT_EQ(x, 0);
  Step(0.25f, 2);
  EXPECT_EQ(x, 0.5f);
  // An endless tween has no end to jump to, so Complete leaves it running from where it was.
  t.Complete();
  EXPECT_TRUE(t.IsActive());
  Step(0.25f);
  EXPECT_EQ(x, 0.75f);
}

TEST_F(TweenTest, LargeStepCarriesOverLoopBoundaries) {
  int completions = 0;
  MoveX(1, 1).SetLoops(3, LoopType::Restart).OnComplete([&] { ++completions; });
  // 1.25 s lands 0.25 into loop two; 1.5 s more makes 2.75, or 0.75 into loop three; the last step
  // overshoots 3 s and is clamped to the end value, with one completion in all.
  Step(1.25f);
  EXPECT_EQ(x, 0.25f);
  Step(1.5f);
  EXPECT_EQ(x, 0.75f);
  Step(5);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(completions, 1);
}

// Float sums of frame times land a hair below or above the duration; both must end on frame n.
TEST_F(TweenTest, FrameSumsEndOnTheExpectedFrame) {
  struct Case {
    float duration, dt;
    int frames;
  };
  const Case cases[] = {{1, 0.1f, 10}, {2.4f, 0.1f, 24}, {0.05f, 0.01f, 5}, {0.7333333f, 1 / 60.0f, 44}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.duration);
    x = 0;
    int tweenDone = 0, callDone = 0;
    MoveX(1, c.duration).OnComplete([&] { ++tweenDone; });
    tweens.DelayedCall(c.duration, [&] { ++callDone; });
    // Stops one frame short, where neither the tween nor the delayed call may have ended, so a sum
    // that runs slightly high can't finish early.
    Step(c.dt, c.frames - 1);
    EXPECT_EQ(tweenDone + callDone, 0);
    EXPECT_LT(x, 1);
    Step(c.dt);
    EXPECT_EQ(tweenDone, 1);
    EXPECT_EQ(callDone, 1);
    EXPECT_EQ(x, 1);
  }
}

TEST_F(TweenTest, DelayHoldsTheTweenAndHandsOverTheRestOfTheFrame) {
  x = 3;
  MoveX(7, 1).SetDelay(0.75f);
  Step(0.25f, 2);
  EXPECT_EQ(x, 3);
  x = 5;  // the start is read when the delay is over
  // Elapsed time goes from 0.5 to 1.0 s, 0.25 past the delay, so x = 5 + (7 - 5) * 0.25 = 5.5.
  Step(0.5f);
  EXPECT_EQ(x, 5.5f);  // the last 0.25 s of that frame went to the tween
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroRealTimeOnesRun) {
  float real = 0;
  // SetUpdate(true) puts the tween on real time, the second argument of Update; the trailing true
  // of DelayedCall does the same.
  tweens.To(FieldAccessor(real), 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  MoveX(1, 1);
  int scaledCalls = 0, realCalls = 0;
  tweens.DelayedCall(0.5f, [&] { ++scaledCalls; });
  tweens.DelayedCall(0.5f, [&] { ++realCalls; }, true);
  for (int i = 0; i < 2; ++i) tweens.Update(0, 0.25f);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(real, 0.5f);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(realCalls, 1);
  // Now real time stands still and the scaled kind catches up, which shows that the two clocks are
  // independent.
  tweens.Update(0.5f, 0);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(x, 0.5f);
}

TEST_F(TweenTest, EasesAreExactAtTheEndsAndFollowTheirCurves) {
  struct Case {
    Ease ease;
    float quarter, half;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},        {Ease::InQuad, 0.0625f, 0.25f},
      {Ease::OutQuad, 0.4375f, 0.75f},    {Ease::InOutQuad, 0.125f, 0.5f},
      {Ease::OutCubic, 0.578125f, 0.875f}, {Ease::InOutSine, 0.14644661f, 0.5f},
      {Ease::OutBounce, 0.47265625f, 0.765625f},
      {Ease::InBack, -0.06413656f, -0.0876975f}, {Ease::OutBack, 0.8174097f, 1.0876975f},
      // The curves no game code uses yet, from their closed forms.
      {Ease::InSine, 0.07612047f, 0.29289322f},  {Ease::OutSine, 0.38268343f, 0.70710678f},
      {Ease::InCubic, 0.015625f, 0.125f},        {Ease::InOutCubic, 0.0625f, 0.5f},
      {Ease::InOutBack, -0.09968184f, 0.5f},     {Ease::InBounce, 0.02734375f, 0.234375f},
      {Ease::InOutBounce, 0.1171875f, 0.5f},
  };
  // Takes InOutBounce as the last enumerator, so its value plus one is the number of eases.
  static_assert(std::size(cases) == static_cast<size_t>(Ease::InOutBounce) + 1, "every ease has a row");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The ends must be exact so that a finished tween rests on its end value; between them a small
    // tolerance allows for rounding.
    EXPECT_EQ(Evaluate(c.ease, 0), 0);
    EXPECT_EQ(Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-6);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6);
  }
}

TEST_F(TweenTest, OutCurvesMirrorTheirInCurvesAndInOutCurvesAreSymmetric) {
  // In, Out and InOut of each family, in the order the enum lists them.
  const Ease families[][3] = {{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                              {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                              {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                              {Ease::InBack, Ease::OutBack, Ease::InOutBack},
                              {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}};
  for (const auto& f : families) {
    SCOPED_TRACE(static_cast<int>(f[0]));
    for (float t = 0.05f; t < 1; t += 0.1f) {
      // An Out curve is its In curve turned half round: for quad at 0.25, 1 - 0.75 * 0.75 =
      // 0.4375.
      EXPECT_NEAR(Evaluate(f[1], t), 1 - Evaluate(f[0], 1 - t), 1e-5) << t;
      // InOut curves are symmetric about (0.5, 0.5), so the values at t and 1 - t add up to 1.
      EXPECT_NEAR(Evaluate(f[2], t) + Evaluate(f[2], 1 - t), 1, 1e-5) << t;
    }
  }
}

TEST_F(TweenTest, DefaultEaseAppliesToTweensMadeAfterItIsSet) {
  EXPECT_EQ(tweens.defaultEase, Ease::OutQuad);
  tweens.To(FieldAccessor(x), 1, 1);
  // Changed before the first update, yet the tween of x keeps OutQuad (0.75 at half time) and the
  // tween of y gets InQuad (0.25).
  tweens.defaultEase = Ease::InQuad;
  tweens.To(FieldAccessor(y), 1, 1);
  Step(0.5f);
  EXPECT_EQ(x, 0.75f);
  EXPECT_EQ(y, 0.25f);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstUpdate) {
  int completions = 0;
  MoveX(4, 0).OnComplete([&] { ++completions; });
  EXPECT_EQ(x, 0);
  // Even an update of no time ends it, but creation alone leaves x untouched.
  tweens.Update(0, 0);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, IntAndNumberTweensHandTheirValueToTheCallback) {
  std::vector<int> ints;
  std::vector<float> numbers;
  tweens.Int(0, 10, 1, [&](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
  tweens.Number(2, 4, 1, [&](float v) { numbers.push_back(v); }).SetEase(Ease::Linear);
  // The fifth step comes after the end and must add no value to either list.
  Step(0.25f, 5);
  EXPECT_EQ(ints, (std::vector<int>{3, 5, 8, 10}));  // 2.5 and 7.5 round away from zero
  EXPECT_EQ(numbers, (std::vector<float>{2.5f, 3, 3.5f, 4}));
}

TEST_F(TweenTest, IntThroughGetterAndSetterWithPerUpdateCallback) {
  int counter = 4;
  std::vector<int> seen;
  tweens.ToInt([&] { return counter; }, [&](int v) { counter = v; }, 12, 1)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { seen.push_back(counter); });
  // Halfway from 4 to 12 is 8; the third step finds the tween over and calls nothing.
  Step(0.5f, 3);
  EXPECT_EQ(seen, (std::vector<int>{8, 12}));
}

TEST_F(TweenTest, UpdateCallbackSeesTheNewValueAndIsSilentDuringTheDelay) {
  std::vector<float> seen;
  MoveX(1, 0.5f).SetDelay(0.5f).OnUpdate([&] { seen.push_back(x); });
  // The first step is inside the delay and silent, the second uses it up with no time left over,
  // and the last two run the tween.
  Step(0.25f, 4);
  // The frame that ends the delay exactly applies the start value.
  EXPECT_EQ(seen, (std::vector<float>{0, 0.5f, 1}));
}

TEST_F(TweenTest, HandleGoesStaleWhenItsTweenEndsEvenIfTheSlotIsReused) {
  Tween old = MoveX(1, 0.25f);
  Step(0.25f);
  EXPECT_FALSE(old.IsActive());
  Tween fresh = tweens.To(FieldAccessor(y), 1, 1).SetEase(Ease::Linear);
  // If these calls reached the new tween, it would be killed, or held by the delay with y still 0.
  old.SetLoops(-1).SetDelay(5).Kill();  // all ignored
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  Step(0.5f);
  EXPECT_EQ(y, 0.5f);
  EXPECT_FALSE(Tween{}.IsActive());
}

TEST_F(TweenTest, LargeCallbacksWork) {
  std::array<int, 32> big{};
  big[31] = 7;
  int got = 0;
  // The array is captured by value, so reading its last element shows that the whole closure was
  // stored.
  tweens.DelayedCall(0, [big, &got] { got = big[31]; });
  Step(0);
  EXPECT_EQ(got, 7);
}

}  // namespace
}  // namespace hs::test
