// Sequences: order of appended, joined and inserted items, callbacks, loops, kill and complete.
#include "tests/platform/tween/tween_fixture.h"

namespace hs::test {
namespace {

// A sequence is built by chained calls, and one playhead then drives its items by their place on
// the timeline. The tests advance it in fixed steps and compare x, y and the number of log entries
// with a table of expected frames, so a value that moves or a callback that fires too early or too
// late shows up in a particular frame. Children handed to a sequence stop being tweens of their
// own, and building is over once the sequence has started.
struct Frame {
  float x, y;
  size_t logged;
};

class SequenceTest : public TweenTest {
 protected:
  Tween MoveY(float end, float duration) {
    return tweens.To(FieldAccessor(y), end, duration).SetEase(Ease::Linear);
  }
  // Steps 0.25 s per frame and checks x, y and the log length after each.
  void Expect(const std::vector<Frame>& frames) {
    // Frame i is checked at (i + 1) * 0.25 s, so the first entry is the state after one step, not
    // the starting state.
    for (size_t i = 0; i < frames.size(); ++i) {
      Step(0.25f);
      EXPECT_EQ(x, frames[i].x) << "frame " << i + 1;
      EXPECT_EQ(y, frames[i].y) << "frame " << i + 1;
      EXPECT_EQ(log.size(), frames[i].logged) << "frame " << i + 1;
    }
  }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackPlayInOrder) {
  Sequence s = tweens.CreateSequence()
                   .Append(MoveX(1, 1))
                   .Join(MoveY(2, 0.5f))
                   .AppendInterval(0.5f)
                   .AppendCallback(Log("callback"))
                   .Append(MoveX(-1, 1).SetRelative());  // reads x when the playhead reaches it
  s.OnComplete(Log("complete"));
  // The joined tween shares the first second and adds nothing: 1 + 0.5 + 1 = 2.5 s. The callback
  // therefore stands at 1.5 s, which is frame 6, and the relative move takes x from 1 back to 0.
  EXPECT_EQ(s.Duration(), 2.5f);
  Expect({{0.25f, 1, 0}, {0.5f, 2, 0}, {0.75f, 2, 0}, {1, 2, 0}, {1, 2, 0},
          {1, 2, 1}, {0.75f, 2, 1}, {0.5f, 2, 1}, {0.25f, 2, 1}, {0, 2, 2}});
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPlacesItemsAtTheirTime) {
  tweens.CreateSequence()
      .Append(MoveX(1, 1))
      .AppendCallback(Log("end"))
      .Insert(0.5f, MoveY(1, 0.5f))
      .InsertCallback(0.25f, Log("quarter"));
  // Inserting leaves the end where it was: y moves from 0.5 s to 1 s, so "end" still fires at 1 s,
  // in frame 4.
  Expect({{0.25f, 0, 1}, {0.5f, 0, 1}, {0.75f, 0.5f, 1}, {1, 1, 2}});
  EXPECT_EQ(log, (std::vector<std::string>{"quarter", "end"}));
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplayCallbacks) {
  int completions = 0;
  tweens.CreateSequence()
      .AppendCallback(Log("start"))
      .Append(MoveX(1, 0.5f))
      .SetLoops(2)
      .OnComplete([&] { ++completions; });
  // Frame 2 lands on the end of the first loop and already shows the rewind: x is 0 and "start" is
  // logged again. The last loop has no rewind, so x stays at 1.
  Expect({{0.5f, 0, 1}, {0, 0, 2}, {0.5f, 0, 2}, {1, 0, 2}});
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndCrossesCallbacksAgain) {
  tweens.CreateSequence()
      .Append(MoveX(1, 0.5f))
      .AppendCallback(Log("middle"))
      .Append(MoveY(1, 0.5f))
      .SetLoops(2, LoopType::Yoyo);
  // Going forward, "middle" fires on reaching 0.5 s in frame 2. On the way back, frame 6 lands on
  // 0.5 s without firing it, and frame 7 fires it once the playhead has moved past.
  Expect({{0.5f, 0, 0}, {1, 0, 1}, {1, 0.5f, 1}, {1, 1, 1},
          {1, 0.5f, 1}, {1, 0, 1}, {0.5f, 0, 2}, {0, 0, 2}});
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, CompleteByTargetRunsWhatIsLeftAndKillStopsIt) {
  for (bool complete : {true, false}) {
    SCOPED_TRACE(complete ? "Complete" : "Kill");
    x = y = 0;
    log.clear();
    tweens.CreateSequence()
        .Append(MoveX(1, 1))
        .AppendCallback(Log("callback"))
        .Append(MoveY(1, 1))
        .SetTarget(9)
        .OnComplete(Log("complete"));
    Step(0.5f);
    if (complete) EXPECT_EQ(tweens.Complete(9), 1);
    else EXPECT_EQ(tweens.Kill(9), 1);
    // Three more seconds would finish the sequence if it were still running, so unchanged values
    // prove that it has ended.
    Step(1, 3);
    EXPECT_EQ(x, complete ? 1 : 0.5f);
    EXPECT_EQ(y, complete ? 1 : 0);
    const std::vector<std::string> expected =
        complete ? std::vector<std::string>{"callback", "complete"} : std::vector<std::string>{};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(tweens.activeCount(), 0u);
  }
}

TEST_F(SequenceTest, RealTimeSequenceRunsAtTimeScaleZero) {
  tweens.CreateSequence().Append(MoveX(1, 1)).SetUpdate(true);
  tweens.CreateSequence().Append(MoveY(1, 1).SetUpdate(true));  // a child's own setting is ignored
  // Zero scaled time with half a second of real time: only the sequence that itself asks for real
  // time moves.
  tweens.Update(0, 0.5f);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, 0);
}

TEST_F(SequenceTest, DestroyedOwnerEndsOnlyItsChild) {
  Tween child = MoveX(1, 1).SetOwner(5).SetTarget(6);
  tweens.CreateSequence().Append(child).AppendCallback(Log("after"));
  EXPECT_FALSE(tweens.IsTweening(6));  // the sequence drives it now
  Step(0.5f);
  tweens.DropOwner(5);
  EXPECT_FALSE(child.IsActive());
  // Brings the playhead to 1 s, where the callback stands. It still runs, though the child stopped
  // at x = 0.5.
  Step(0.25f, 2);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"after"}));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, FromTweenInASequenceShowsItsStartAtOnce) {
  y = 3;
  // The current y of 3 becomes the end and 0 the start. The start is written at once, although the
  // move itself begins only at 0.5 s.
  tweens.CreateSequence().AppendInterval(0.5f).Append(MoveY(0, 0.5f).From());
  EXPECT_EQ(y, 0);
  Expect({{0, 0, 0}, {0, 0, 0}, {0, 1.5f, 0}, {0, 3, 0}});
}

TEST_F(SequenceTest, BuiltOnlyBeforeItStarts) {
  Sequence s = tweens.CreateSequence().Append(MoveX(1, 0.5f));
  Step(0.25f);
  s.Append(MoveY(1, 0.5f)).AppendCallback(Log("late"));
  // Neither late item counts: the length stays 0.5 s, and the callback is dropped.
  EXPECT_EQ(s.Duration(), 0.5f);
  Step(0.25f, 4);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);  // the refused tween ran as a tween of its own
}

}  // namespace
}  // namespace hs::test
