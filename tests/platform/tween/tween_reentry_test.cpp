// Callbacks that create, kill or complete tweens while the system is updating.
#include "tests/platform/tween/tween_fixture.h"

namespace hs::test {
namespace {

// Each test changes the tween system from a callback in the middle of an update pass, then checks
// that pass and the next. Tweens made inside a pass wait for the next one, while kills and
// completions act at once, even on a tween whose turn is still to come. A pass reaches tweens in
// the order they were made, so the order of creation matters here. Steps are quarters and halves
// of a second, which binary floats hold exactly, so exact comparison works.
TEST_F(TweenTest, TweenCreatedDuringAnUpdateStartsMovingInTheNextOne) {
  MoveX(1, 0.25f).OnComplete([this] { tweens.To(FieldAccessor(y), 1, 1).SetEase(Ease::Linear); });
  Step(0.25f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);  // made in this pass: not advanced by it
  EXPECT_EQ(tweens.activeCount(), 1u);
  Step(0.25f);
  EXPECT_EQ(y, 0.25f);
}

TEST_F(TweenTest, ZeroDelayCallMadeInACallbackRunsInTheNextUpdate) {
  // The inner call is made before "first" is logged, so if it ran on the spot the log would begin
  // with "second".
  tweens.DelayedCall(0, [this] { tweens.DelayedCall(0, Log("second")); log.push_back("first"); });
  Step(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Step(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, ACallbackKillsTweensEarlierAndLaterInThePass) {
  float z = 0;
  Tween early = MoveX(1, 1);
  // Made between the other two: at 0.5 s early has already moved and late has not. One is killed
  // by handle, the other by its key 7.
  Tween killer = tweens.DelayedCall(0.5f, [&] {
    early.Kill();
    tweens.Kill(7);
  });
  Tween late = tweens.To(FieldAccessor(z), 1, 1).SetEase(Ease::Linear).SetTarget(7);
  (void)killer;
  Step(0.5f);
  EXPECT_EQ(x, 0.5f);  // it had already run in this pass
  EXPECT_EQ(z, 0);     // killed before its turn
  EXPECT_FALSE(late.IsActive());
  Step(0.5f);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, UpdateCallbackKillingItsOwnTweenStopsItWithoutCompletion) {
  int completions = 0;
  Tween t;
  // The callback holds t by reference, so t must be assigned before the first Step. The kill comes
  // in the second step at x = 0.5; six steps would otherwise be enough to finish.
  t = MoveX(1, 1).OnUpdate([&] { if (x >= 0.5f) t.Kill(); }).OnComplete([&] { ++completions; });
  Step(0.25f, 6);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UpdateCallbackCompletingItsOwnKeyFinishesOnce) {
  int completions = 0;
  MoveX(1, 1).SetTarget(3).OnUpdate([this] { tweens.Complete(3); }).OnComplete([&] { ++completions; });
  Step(0.25f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.IsTweening(3));
}

TEST_F(TweenTest, CompletionSeesItsTweenAsEndedAndMayRestartTheKey) {
  bool wasTweening = true;
  MoveX(1, 0.5f).SetTarget(4).OnComplete([&] {
    wasTweening = tweens.IsTweening(4);
    // x is 1 here, so the new tween runs from 1 to 0 and stands at 0.5 after half its time.
    MoveX(0, 0.5f).SetTarget(4);
  });
  Step(0.5f);
  EXPECT_FALSE(wasTweening);
  EXPECT_TRUE(tweens.IsTweening(4));
  Step(0.25f);
  EXPECT_EQ(x, 0.5f);
}

TEST_F(TweenTest, ClearFromACallbackDuringTheUpdateIsSafe) {
  float z = 0;
  tweens.DelayedCall(0.25f, [this] { tweens.Clear(); });
  tweens.To(FieldAccessor(z), 1, 1).SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
  // Shows that the system still takes and runs new tweens after being cleared in mid-pass.
  MoveX(1, 1);
  Step(0.5f);
  EXPECT_EQ(x, 0.5f);
}

TEST_F(TweenTest, ManyTweensMadeInCallbacksWhileThePoolGrows) {
  // Each completion makes more tweens than one block holds, so the pools grow while callbacks run.
  int done = 0;
  tweens.DelayedCall(0, [&] {
    for (int i = 0; i < 1500; ++i) tweens.DelayedCall(0, [&] { ++done; });
  });
  Step(0);
  Step(0);
  EXPECT_EQ(done, 1500);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace hs::test
