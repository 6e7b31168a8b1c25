// Kill, Complete, DropOwner, KillAll and Clear by key and for everything.
#include "tests/platform/tween/tween_fixture.h"

namespace hs::test {
namespace {

// Ends tweens in bulk, by key or all at once, and checks what each way leaves behind: the value
// reached, the completions fired and the tweens still running. A key is a plain number attached
// with SetTarget or SetOwner, and these two just have to differ. Kill and Complete return how many
// tweens they acted on, which the tests compare along with the values. Further steps after the
// call show that nothing ended this way comes back.
constexpr uint64_t kWall = 11;
constexpr uint64_t kOther = 12;

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletion) {
  int completions = 0;
  MoveX(1, 1).SetTarget(kWall).OnComplete([&] { ++completions; });
  tweens.To(FieldAccessor(y), 1, 1).SetEase(Ease::Linear).SetTarget(kOther);
  Step(0.25f);
  EXPECT_TRUE(tweens.IsTweening(kWall));
  EXPECT_EQ(tweens.Kill(kWall), 1);
  EXPECT_FALSE(tweens.IsTweening(kWall));
  // Two more seconds, enough for y to finish and for x to have moved on if it were still alive.
  Step(0.25f, 8);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(y, 1);  // the other key ran on
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  int completions = 0;
  MoveX(1, 1).SetTarget(kWall).OnComplete([&] { ++completions; });
  tweens.DelayedCall(5, [&] { ++completions; }).SetTarget(kWall);
  Step(0.25f);
  // The count includes the delayed call, whose callback runs now although its 5 s are not over.
  EXPECT_EQ(tweens.Kill(kWall, true), 2);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// The wall shake: three relative moves, each started by the completion of the one before.
// Completing the key finishes the running move only; the move its completion starts runs on.
TEST_F(TweenTest, CompleteFinishesTheRunningMoveButNotTheOneItsCompletionStarts) {
  auto move = [this](float delta, auto then) {
    return MoveX(delta, 0.03f).SetRelative().SetTarget(kWall).OnComplete(then);
  };
  // Each closure holds its own copy of move, because an inner completion runs after the tween that
  // held the outer closure has ended; a reference into that closure could dangle.
  move(0.15f, [&, move] { move(-0.3f, [&, move] { move(0.15f, Log("done")); }); });
  Step(0.01f);
  EXPECT_EQ(tweens.Complete(kWall), 1);
  EXPECT_FLOAT_EQ(x, 0.15f);
  EXPECT_TRUE(tweens.IsTweening(kWall));  // the second move exists but has not moved
  Step(0.015f);
  EXPECT_NEAR(x, 0.0f, 1e-6);  // halfway from 0.15 down to -0.15
  EXPECT_EQ(tweens.Complete(kWall), 1);
  EXPECT_FLOAT_EQ(x, -0.15f);
  // The third move was started by the completion above and runs its full 0.03 s, from -0.15 back
  // to 0.
  Step(0.03f);
  EXPECT_NEAR(x, 0.0f, 1e-6);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(tweens.IsTweening(kWall));
}

TEST_F(TweenTest, CompleteOfAYoyoPopEndsAtItsStart) {
  x = 1;
  int completions = 0;
  MoveX(0.15f, 0.05f).SetRelative().SetLoops(2, LoopType::Yoyo).SetTarget(kWall).OnComplete([&] {
    ++completions;
  });
  // 0.03 of 0.05 s puts x near 1.09, on the way out. Complete goes to the end of both loops, which
  // for a yoyo of two is the start value, not the peak of 1.15.
  Step(0.01f, 3);
  EXPECT_GT(x, 1);
  EXPECT_EQ(tweens.Complete(kWall), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdateReadsTheStartAndEnds) {
  x = 2;
  MoveX(3, 1).SetRelative().SetDelay(10).SetTarget(kWall);
  // The 10 s delay is skipped and the start read now, so the relative end is 2 + 3 = 5.
  EXPECT_EQ(tweens.Complete(kWall), 1);
  EXPECT_EQ(x, 5);
}

TEST_F(TweenTest, CompleteLeavesEndlessTweensRunning) {
  MoveX(1, 1).SetLoops(-1).SetTarget(kWall);
  // Endless tweens are left out of the count as well as left running.
  EXPECT_EQ(tweens.Complete(kWall), 0);
  EXPECT_TRUE(tweens.IsTweening(kWall));
}

TEST_F(TweenTest, DropOwnerEndsTargetedAndOwnedTweensSilently) {
  int completions = 0;
  auto count = [&] { ++completions; };
  MoveX(1, 1).SetTarget(kWall).OnComplete(count);                 // targeted
  tweens.To(FieldAccessor(y), 1, 1).SetOwner(kWall).OnComplete(count);  // owned, other target
  float z = 0;
  tweens.To(FieldAccessor(z), 1, 1).SetEase(Ease::Linear).SetTarget(kOther).OnComplete(count);
  Step(0.5f);
  // Matches the key as target or as owner, so x and y both stop, and the one completion counted
  // below is that of z.
  tweens.DropOwner(kWall);
  EXPECT_EQ(tweens.activeCount(), 1u);
  Step(0.5f);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(z, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SetTargetMovesATweenToAnotherKey) {
  Tween t = MoveX(1, 1).SetTarget(kWall);
  // The new key replaces the old one, so a kill by the old key finds nothing.
  t.SetTarget(kOther);
  EXPECT_FALSE(tweens.IsTweening(kWall));
  EXPECT_EQ(tweens.Kill(kWall), 0);
  EXPECT_EQ(tweens.Kill(kOther), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillAllAndClearEndEverythingWithoutCallbacks) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "Clear" : "KillAll");
    int completions = 0;
    Tween a = MoveX(1, 1).OnComplete([&] { ++completions; });
    tweens.DelayedCall(0.5f, [&] { ++completions; });
    // The sequence and the tween inside it must go too, or the active count would not reach 0.
    Sequence s = tweens.CreateSequence().Append(tweens.To(FieldAccessor(y), 1, 1));
    Step(0.25f);
    if (clear) tweens.Clear();
    else tweens.KillAll();
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(s.IsActive());
    // Runs past the duration of everything created above, so a callback that survived would have
    // fired.
    Step(1, 2);
    EXPECT_EQ(completions, 0);
  }
}

TEST_F(TweenTest, KillAllWithCompleteFiresEveryCompletion) {
  int completions = 0;
  MoveX(1, 1).OnComplete([&] { ++completions; });
  tweens.DelayedCall(3, [&] { ++completions; });
  tweens.KillAll(true);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, PoolsAreReusedAfterClear) {
  for (int i = 0; i < 3000; ++i) MoveX(1, 1);
  // The same 3000 tweens after Clear must fit in the slots already there, so an unchanged capacity
  // means they were reused.
  const size_t capacity = tweens.capacity();
  tweens.Clear();
  for (int i = 0; i < 3000; ++i) MoveX(1, 1);
  EXPECT_EQ(tweens.capacity(), capacity);
  EXPECT_EQ(tweens.activeCount(), 3000u);
}

}  // namespace
}  // namespace hs::test
