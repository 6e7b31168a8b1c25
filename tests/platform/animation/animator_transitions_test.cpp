// Transitions: triggers from any state, the bool-driven attack loop, int conditions, exit times,
// cross-fades, and names the controller does not have.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "animation_fixture.h"

namespace hs::testing {
namespace {

// ---- triggers from any state -------------------------------------------------------------------

struct TriggerCase {
  const char* from;
  const char* trigger;
  const char* expected;
  bool restarted;  // the expected state began in this frame
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.trigger << " from " << c.from; }

class AnyStateTrigger : public AnimationTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(AnyStateTrigger, TakesTheTransitionAndUsesTheTrigger) {
  const TriggerCase& c = GetParam();
  Animator& a = Spawn(MustLoad(kEnemyController));
  a.Play(c.from, 0.5f);
  a.SetTrigger(c.trigger);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), c.expected);
  EXPECT_EQ(a.stateTime() == static_cast<double>(kDt), c.restarted) << a.stateTime();
  // A trigger that found no transition stays set for a later one.
  EXPECT_EQ(a.IsTriggerSet(c.trigger), !c.restarted);
}

INSTANTIATE_TEST_SUITE_P(
    FromEachState, AnyStateTrigger,
    ::testing::Values(TriggerCase{"Walk", "Hit", "Hit", true}, TriggerCase{"Attack", "Hit", "Hit", true},
                      TriggerCase{"Idle", "Hit", "Hit", true},
                      TriggerCase{"Hit", "Hit", "Hit", true},  // this one may restart its state
                      TriggerCase{"Walk", "Die", "Die", true}, TriggerCase{"Attack", "Die", "Die", true},
                      TriggerCase{"Die", "Die", "Die", false},  // this one may not
                      TriggerCase{"Attack", "Idle", "Idle", true}, TriggerCase{"Die", "Idle", "Idle", true}),
    [](const auto& c) { return std::string(c.param.from) + c.param.trigger; });

TEST_F(AnimationTest, EarlierAnyStateTransitionWinsAndTheOtherTriggerWaits) {
  Animator& a = Spawn(MustLoad(kEnemyController));
  a.SetTrigger("Hit");
  a.SetTrigger("Die");
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Die");
  EXPECT_FALSE(a.IsTriggerSet("Die"));
  EXPECT_TRUE(a.IsTriggerSet("Hit"));
  a.ResetTrigger("Hit");
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Die");
}

TEST_F(AnimationTest, HitReactionReturnsToWalkAtTheEndOfItsClip) {
  Animator& a = Spawn(MustLoad(kEnemyController));
  a.SetTrigger("Hit");
  int backOnFrame = 0;
  for (int frame = 1; frame <= 40 && backOnFrame == 0; ++frame) {
    Frames(1);
    if (a.IsInState("Walk")) backOnFrame = frame;
  }
  EXPECT_EQ(backOnFrame, 25);  // the 0.41 s clip began in frame 1 and ends inside frame 25
  // Its event at the very end fires although the state leaves at that moment.
  EXPECT_EQ(log, (std::vector<std::string>{"25:Recovered"}));
}

// ---- the bool-driven attack loop ---------------------------------------------------------------

TEST_F(AnimationTest, AttackLoopsWhileShootIsSetAndFinishesTheBlowItIsIn) {
  Animator& a = Spawn(MustLoad(kEnemyController));
  a.SetBool("Shoot", true);
  Frames(55);  // the attack began in frame 1: loops of 0.52 s, the blow at 0.31 s of each
  EXPECT_EQ(a.currentStateName(), "Attack");
  a.SetBool("Shoot", false);  // 0.92 s in: the second loop runs to its end at 1.04 s, frame 63
  Frames(7);
  EXPECT_EQ(a.currentStateName(), "Attack");
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Walk");
  Frames(60);
  // The wind-up of a third loop, due at the very moment the loop ends, does not fire.
  EXPECT_EQ(log, (std::vector<std::string>{"1:Windup", "19:Hit", "32:Windup", "50:Hit"}));
}

// ---- int conditions ------------------------------------------------------------------------------

struct IntCase {
  ConditionMode mode;
  int threshold;
  int value;
  bool taken;
};

void PrintTo(const IntCase& c, std::ostream* os) {
  *os << ToString(c.mode) << " " << c.threshold << " with " << c.value;
}

class IntCondition : public AnimationTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntCondition, ComparesTheParameterWithTheThreshold) {
  const IntCase& c = GetParam();
  AnimatorControllerDesc desc;
  desc.parameters = {{"WalkType", ParameterType::Int, 0}};
  desc.states = {State("Slow", 1, true, {To("Fast", {{"WalkType", c.mode, c.threshold}})}),
                 State("Fast", 1, true)};
  Animator& a = Spawn(MustBuild(desc));
  a.SetInteger("WalkType", c.value);
  Frames(1);
  EXPECT_EQ(a.GetInteger("WalkType"), c.value);
  EXPECT_EQ(a.currentStateName(), c.taken ? "Fast" : "Slow");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, IntCondition,
    ::testing::Values(IntCase{ConditionMode::Equals, 1, 1, true}, IntCase{ConditionMode::Equals, 1, 0, false},
                      IntCase{ConditionMode::NotEquals, 1, 0, true}, IntCase{ConditionMode::NotEquals, 1, 1, false},
                      IntCase{ConditionMode::Greater, 1, 2, true}, IntCase{ConditionMode::Greater, 1, 1, false},
                      IntCase{ConditionMode::Less, 1, 0, true}, IntCase{ConditionMode::Less, 1, 1, false},
                      IntCase{ConditionMode::Less, 0, -3, true}));

TEST_F(AnimationTest, EveryConditionOfATransitionMustHold) {
  Animator& a = Spawn(MustLoad(R"({
    "parameters": [{"name": "WalkType", "type": "int"}, {"name": "Shoot", "type": "bool"}],
    "states": [{"name": "Walk", "clip": {"length": 1, "loop": true}, "transitions": [{"to": "RunAttack",
                 "conditions": [{"parameter": "WalkType", "mode": "equals", "value": 1},
                                {"parameter": "Shoot"}]}]},
               {"name": "RunAttack", "clip": {"length": 1, "loop": true}}]})"));
  a.SetInteger("WalkType", 1);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Walk");
  a.SetBool("Shoot", true);
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "RunAttack");
}

// ---- exit times ----------------------------------------------------------------------------------

struct ExitCase {
  const char* name;
  bool loop;
  int goAfterFrame;  // the bool "Go" is set after this many frames
  int expectedFrame;  // the frame that ends in state B
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitTime : public AnimationTest, public ::testing::WithParamInterface<ExitCase> {};

// State A (0.5 s) goes to B at 45 % of its clip (0.225 s, inside frame 14) when "Go" is set.
TEST_P(ExitTime, WaitsForTheExitPoint) {
  const ExitCase& c = GetParam();
  AnimatorControllerDesc desc;
  desc.parameters = {{"Go", ParameterType::Bool, 0}};
  desc.states = {State("A", 0.5f, c.loop, {To("B", {{"Go", ConditionMode::If, 0}}, 0.45f)}), State("B", 1, false)};
  Animator& a = Spawn(MustBuild(desc));
  int reached = 0;
  for (int frame = 1; frame <= 60 && reached == 0; ++frame) {
    if (frame == c.goAfterFrame + 1) a.SetBool("Go", true);
    Frames(1);
    if (a.IsInState("B")) reached = frame;
  }
  EXPECT_EQ(reached, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ExitTime,
    ::testing::Values(ExitCase{"LoopingReady", true, 0, 14},
                      ExitCase{"LoopingLateWaitsForTheNextLoop", true, 20, 44},  // 0.725 s
                      ExitCase{"HoldingReady", false, 0, 14},
                      ExitCase{"HoldingLateGoesAtOnce", false, 20, 21}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- cross-fades ---------------------------------------------------------------------------------

TEST_F(AnimationTest, TransitionDurationBlendsFromThePreviousState) {
  Animator& a = Spawn(MustLoad(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "states": [{"name": "A", "clip": {"length": 1, "loop": true},
                "transitions": [{"to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.2}]},
               {"name": "B", "clip": {"length": 1, "loop": true}}]})"));
  Frames(30);
  a.SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "B");
  EXPECT_EQ(a.previousStateName(), "A");
  EXPECT_NEAR(a.blendWeight(), kDt / 0.2f, 1e-5f);
  EXPECT_NEAR(a.previousClipTime(), 31 * kDt, 1e-5f);  // the state faded out keeps playing
  Frames(5);
  EXPECT_NEAR(a.blendWeight(), 0.5f, 1e-5f);
  Frames(7);
  EXPECT_EQ(a.previousState(), -1);
  EXPECT_EQ(a.blendWeight(), 1.0f);
  a.CrossFade("A", 0.5f);
  EXPECT_EQ(a.previousStateName(), "B");
  a.Play("B");
  EXPECT_EQ(a.previousState(), -1);
}

// ---- names the controller does not have ----------------------------------------------------------

TEST_F(AnimationTest, UnknownNamesAreIgnoredAndReportedOncePerName) {
  const AnimatorControllerRef controller = MustLoad(kEnemyController);
  Animator& a = Spawn(controller);
  a.SetBool("Shot", true);
  a.SetBool("Shot", true);
  a.SetTrigger("Shoot");      // a bool, not a trigger
  a.SetInteger("Shoot", 2);   // the same name again
  a.Play("Attak");
  EXPECT_EQ(a.GetInteger("Speed"), 0);
  Spawn(controller).SetBool("Shot", true);  // another animator: already reported
  Animator& bare = Spawn(nullptr);
  bare.SetTrigger("Hit");
  bare.Play("Walk");
  Frames(1);
  EXPECT_EQ(a.currentStateName(), "Walk");
  EXPECT_FALSE(a.GetBool("Shoot"));
  EXPECT_EQ(bare.currentState(), -1);
  const std::string prefix = "animator on 'enemy' (controller 'test.json'): ";
  EXPECT_EQ(messages, (std::vector<std::string>{
                          prefix + "no parameter named 'Shot'",
                          prefix + "'Shoot' is a bool, not a trigger",
                          prefix + "no state named 'Attak'",
                          prefix + "no parameter named 'Speed'",
                          "animator on 'enemy': no parameter named 'Hit'",
                          "animator on 'enemy': no state named 'Walk'",
                      }));
}

}  // namespace
}  // namespace hs::testing
