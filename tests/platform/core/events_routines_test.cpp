// Event lists and timed routines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace hs {
namespace {

// As a float this is a hair above 1/60, so sixty steps reach a full second instead of falling just
// short of it.
constexpr float kDt = 1.0f / 60;

TEST(EventList, RaisesInOrderAndSkipsLateSubscribersAndDeadOwners) {
  Engine engine;
  GameObject& owner = engine.CreateObject("owner");
  Event ev;
  std::vector<std::string> calls;
  ev.SubscribeUnowned([&] { calls.push_back("first"); });
  // Subscribes to the list while that list is being raised: growing it must not upset the walk,
  // and the newcomer waits for the next raise.
  ev.Subscribe(owner, [&] {
    calls.push_back("owned");
    ev.SubscribeUnowned([&] { calls.push_back("late"); });
  });
  ev.SubscribeUnowned([&] { calls.push_back("third"); });
  ev.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "owned", "third"}));

  calls.clear();
  engine.DestroyImmediate(owner);
  ev.Raise();
  // "late" comes once, since its subscriber was added in the first raise only, and last, since it
  // joined last.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));
}

TEST(EventList, SubscribersWhoseOwnerIsGoneAreDroppedAndTheLivingKeepTheirOrder) {
  // Like enemies in a long level: each joins the list as it is made, and most die soon after.
  Engine engine;
  Event ev;
  std::vector<int> calls;
  std::vector<ObjectId> living;
  for (int i = 0; i < 1000; ++i) {
    GameObject& enemy = engine.CreateObject("enemy");
    ev.Subscribe(enemy, [&calls, i] { calls.push_back(i); });
    if (i % 100 == 0) living.push_back(enemy.id());  // one in a hundred lives on
    else engine.DestroyImmediate(enemy);
  }
  // Ten enemies live, so at most 36 entries may remain out of 1000. The size is read before any
  // raise, so the sweep cannot be left to Raise alone.
  EXPECT_LE(ev.size(), 2 * living.size() + 16);  // the dead are swept out, not only skipped
  ev.Raise();
  std::vector<int> expected;
  for (int i = 0; i < 1000; i += 100) expected.push_back(i);
  EXPECT_EQ(calls, expected);
}

TEST(EventList, ClearDuringRaiseStopsIt) {
  BoolEvent ev;
  std::vector<bool> seen;
  ev.SubscribeUnowned([&](bool v) {
    seen.push_back(v);
    ev.Clear();
  });
  // Records the opposite value, so a call during the first raise would show up as an extra false.
  ev.SubscribeUnowned([&](bool v) { seen.push_back(!v); });
  ev.Raise(true);
  ev.Raise(false);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

// Has no behaviour of its own; it gives the routines an owner to run under and to end with.
class Host : public Component {};

// The frame on which a one-second wait started at frame 0 ends, for each time scale.
struct WaitCase {
  float timeScale;
  bool real;
  int expectedFrame;  // -1: never within the test's 300 frames
};
// "GameTimeAt1_55", "RealTimeAt0": the clock waited on and the time scale.
std::string WaitCaseName(const WaitCase& c) {
  std::string scale = std::to_string(c.timeScale);
  scale.erase(scale.find_last_not_of('0') + 1);
  if (scale.back() == '.') scale.pop_back();
  for (char& ch : scale) ch = ch == '.' ? '_' : ch;
  return std::string(c.real ? "RealTime" : "GameTime") + "At" + scale;
}
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << (c.real ? "real" : "game") << " seconds at time scale " << c.timeScale << ", expected to end on frame "
      << c.expectedFrame;
}

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, OneSecondWaitEndsOnTheExpectedFrame) {
  const WaitCase c = GetParam();
  Engine engine;
  Host& host = engine.CreateObject("host").AddComponent<Host>();
  engine.clock().SetTimeScale(c.timeScale);
  int endedAt = -1;
  int frame = 0;
  // The routine is one callable that is called again after each wait. Its progress lives in the
  // captured `first`, which is why the lambda is mutable.
  host.StartRoutine([&, first = true]() mutable {
    if (first) {
      first = false;
      return c.real ? Wait::RealSeconds(1) : Wait::Seconds(1);
    }
    endedAt = frame;
    return Wait::Done();
  });
  // The routine captures `frame` by reference, so it records the number of the step that resumed
  // it.
  for (frame = 1; frame <= 300 && endedAt < 0; ++frame) engine.Step(kDt);
  EXPECT_EQ(endedAt, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineWaits,
                         ::testing::Values(WaitCase{1.0f, false, 60}, WaitCase{1.0f, true, 60},
                                           WaitCase{0.0f, false, -1}, WaitCase{0.0f, true, 60},
                                           WaitCase{1.55f, false, 39}, WaitCase{1.55f, true, 60}),
                         [](const ::testing::TestParamInfo<WaitCase>& p) { return WaitCaseName(p.param); });

TEST(Routines, NextFrameResumesOncePerFrameAndStopsWithItsOwner) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  Host& host = o.AddComponent<Host>();
  int steps = 0;
  host.StartRoutine([&] {
    ++steps;
    return Wait::NextFrame();
  });
  EXPECT_EQ(steps, 1);  // the first step runs at once
  engine.Step(kDt);
  engine.Step(kDt);
  EXPECT_EQ(steps, 3);
  host.StopAllRoutines();
  engine.Step(kDt);
  EXPECT_EQ(steps, 3);

  host.StartRoutine([&] {
    ++steps;
    return Wait::NextFrame();
  });
  engine.Destroy(o);
  engine.Step(kDt);  // the destroy happens at this frame's end
  engine.Step(kDt);
  // Three steps from before, one at once on starting, and one in the frame whose end destroys the
  // owner; the frame after that adds none.
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST(Routines, InactiveComponentCannotStartOne) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  Host& host = o.AddComponent<Host>();
  o.SetActive(false);
  int steps = 0;
  const RoutineId id = host.StartRoutine([&] {
    ++steps;
    return Wait::NextFrame();
  });
  // A refused start gives a null id and does not run even the first step, which would otherwise
  // run at once.
  EXPECT_TRUE(id.IsNull());
  EXPECT_EQ(steps, 0);
}

}  // namespace
}  // namespace hs
