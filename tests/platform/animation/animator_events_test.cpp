// Animation events: the frames they fire on across loops and time scales, long steps, clips that
// do not loop, and handlers that destroy, disable or redirect the animator while it fires.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "animation_fixture.h"

namespace hs::testing {
namespace {

// A looping clip of 0.56 s with events at its start and at 0.205 s. The times are chosen away from
// frame boundaries, so each event falls inside exactly one frame's span.
constexpr std::string_view kLoopController = R"({
  "states": [{"name": "Loop", "clip": {"length": 0.56, "loop": true,
              "events": [{"time": 0, "function": "Start"}, {"time": 0.205, "function": "Mark"}]}}]
})";

struct LoopCase {
  float timeScale;
  int frames;
  std::vector<std::string> expected;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << "time scale " << c.timeScale; }

class EventFrames : public AnimationTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(EventFrames, FireOncePerLoopOnTheFrameThatCrossesThem) {
  const LoopCase& c = GetParam();
  Spawn(MustLoad(kLoopController));
  engine.clock().SetTimeScale(c.timeScale);
  Frames(c.frames);
  EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    TimeScales, EventFrames,
    ::testing::Values(
        // Frame k plays [(k-1)/60, k/60): 0.205 s is in frame 13, the second loop starts at 0.56 s
        // (frame 34), and so on.
        LoopCase{1.0f, 80, {"1:Start", "13:Mark", "34:Start", "46:Mark", "68:Start", "80:Mark"}},
        LoopCase{1.55f, 52, {"1:Start", "8:Mark", "22:Start", "30:Mark", "44:Start", "52:Mark"}},
        LoopCase{0.0f, 80, {}}));

TEST_F(AnimationTest, PausedGameHoldsTimeAndTransitions) {
  Animator& a = Spawn(MustLoad(kEnemyController));
  engine.clock().SetTimeScale(0);
  a.SetBool("Shoot", true);
  a.SetTrigger("Hit");
  Frames(30);
  EXPECT_EQ(a.currentStateName(), "Walk");
  EXPECT_EQ(a.stateTime(), 0.0);
  EXPECT_TRUE(a.IsTriggerSet("Hit"));
  engine.clock().SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Hit");
}

struct LongStepCase {
  const char* name;
  float length;
  bool loop;
  float eventTime;
  size_t expectedCount;
};

void PrintTo(const LongStepCase& c, std::ostream* os) { *os << c.name; }

class LongStep : public AnimationTest, public ::testing::WithParamInterface<LongStepCase> {};

// One frame of a whole second (a quarter-second frame at four times the speed).
TEST_P(LongStep, FiresEveryLoopItSpansUpToTheCap) {
  const LongStepCase& c = GetParam();
  AnimatorControllerDesc desc;
  desc.states.push_back(State("S", c.length, c.loop, {}, {{c.eventTime, "E"}}));
  Spawn(MustBuild(desc));
  engine.clock().SetTimeScale(4);
  Frames(1, 0.25f);
  EXPECT_EQ(log.size(), c.expectedCount);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, LongStep,
    ::testing::Values(LongStepCase{"ThreeLoops", 0.3f, true, 0.1f, 3},      // 0.1, 0.4, 0.7
                      LongStepCase{"EventAtStart", 0.3f, true, 0.0f, 4},    // 0, 0.3, 0.6, 0.9
                      LongStepCase{"NotLooping", 0.3f, false, 0.1f, 1},
                      LongStepCase{"EventAtEndOfClip", 0.3f, false, 0.3f, 1},
                      LongStepCase{"HundredLoopsCapped", 0.01f, true, 0.005f, Animator::kMaxLoopsPerStep}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AnimationTest, ClipThatDoesNotLoopFiresItsEndOnceAndHolds) {
  Animator& a = Spawn(MustLoad(R"({"states": [{"name": "Die", "clip": {"length": 0.41,
      "events": [{"time": 0.41, "function": "Dead"}]}}]})"));
  Frames(90);
  EXPECT_EQ(log, (std::vector<std::string>{"25:Dead"}));  // 0.41 s lies in frame 25
  EXPECT_FLOAT_EQ(a.clipTime(), 0.41f);
  EXPECT_GT(a.normalizedTime(), 3.0f);
}

// ---- handlers that act on the animator during an event -----------------------------------------

// Two objects play a 0.1 s loop with events A (0.02 s) and B (0.055 s); one frame of a whole second
// gives each 10 loops, 20 events. The first object's handler for A does what the case says.
constexpr std::string_view kBlowController = R"({
  "parameters": [{"name": "Stop", "type": "trigger"}],
  "states": [
    {"name": "Blow", "clip": {"length": 0.1, "loop": true,
     "events": [{"time": 0.02, "function": "A"}, {"time": 0.055, "function": "B"}]}},
    {"name": "Rest", "clip": {"length": 1}}
  ],
  "anyStateTransitions": [{"to": "Rest", "conditions": [{"parameter": "Stop"}]}]
})";

struct Pair {
  Engine& engine;
  Animator& first;
  ObjectId firstId;
  ObjectId secondId;
};

struct HandlerCase {
  const char* name;
  void (*onA)(Pair&);
  size_t firstEvents;
  size_t secondEvents;
};

void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

class HandlerActs : public AnimationTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerActs, StepStopsFiringWhatNoLongerPlays) {
  const HandlerCase& c = GetParam();
  const AnimatorControllerRef controller = MustLoad(kBlowController);
  std::vector<std::string> secondLog;
  Animator& first = Spawn(controller);
  Animator& second = Spawn(controller, &secondLog);
  Pair pair{engine, first, first.objectId(), second.objectId()};
  ListenerOf(first).react = [&pair, &c](std::string_view name) {
    if (name == "A") c.onA(pair);
  };
  engine.clock().SetTimeScale(4);
  Frames(1, 0.25f);
  EXPECT_EQ(log.size(), c.firstEvents);
  EXPECT_EQ(secondLog.size(), c.secondEvents);
  Frames(3, 0.25f);  // and nothing goes wrong on later frames
}

INSTANTIATE_TEST_SUITE_P(
    Actions, HandlerActs,
    ::testing::Values(
        HandlerCase{"DestroysItsObjectAtOnce", [](Pair& p) { p.engine.DestroyImmediate(p.first.gameObject()); }, 1, 20},
        HandlerCase{"DestroysItsObjectAtEndOfFrame", [](Pair& p) { p.engine.Destroy(p.firstId); }, 1, 20},
        HandlerCase{"DisablesTheAnimator", [](Pair& p) { p.first.SetEnabled(false); }, 1, 20},
        HandlerCase{"DeactivatesItsObject", [](Pair& p) { p.first.gameObject().SetActive(false); }, 1, 20},
        HandlerCase{"JumpsToAnotherState", [](Pair& p) { p.first.Play("Rest"); }, 1, 20},
        HandlerCase{"DestroysTheOtherObject",
                    [](Pair& p) {
                      if (GameObject* o = p.engine.Resolve(p.secondId)) p.engine.DestroyImmediate(*o);
                    },
                    20, 0},
        HandlerCase{"SetsATrigger", [](Pair& p) { p.first.SetTrigger("Stop"); }, 20, 20}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AnimationTest, TriggerSetByAHandlerTakesEffectOnTheNextFrame) {
  Animator& a = Spawn(MustLoad(kBlowController));
  ListenerOf(a).react = [&a](std::string_view name) {
    if (name == "B") a.SetTrigger("Stop");
  };
  Frames(4);  // B at 0.055 s is in frame 4
  EXPECT_EQ(a.currentStateName(), "Blow");
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Rest");
  EXPECT_FALSE(a.IsTriggerSet("Stop"));
}

}  // namespace
}  // namespace hs::testing
