// Idling: an animator whose steps can only move its time on is stepped by the animation system
// alone. Its time must come out as its own steps make it, and everything that can change what the
// next step does must wake it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "animation_fixture.h"

namespace hs::testing {
namespace {

// A walk loop at an odd speed (no events, no exit time: it idles) over frames of uneven length,
// beside the same animator stepped by hand in an engine with no animation system (so it never
// idles): the times agree to the bit.
TEST_F(AnimationTest, AnIdleAnimatorsTimeIsWhatItsOwnStepsMake) {
  AnimatorControllerDesc desc;
  desc.name = "walker";
  desc.parameters.push_back({"Shoot", ParameterType::Bool, 0});
  desc.states.push_back(State("Walk", 0.7f, true, {To("Run", {{"Shoot", ConditionMode::If, 0}})}));
  desc.states.back().speed = 1.37f;
  desc.states.push_back(State("Run", 0.4f, true));
  const AnimatorControllerRef controller = MustBuild(desc);
  Animator& idler = Spawn(controller);
  Engine alone;
  Animator& stepped = alone.CreateObject("reference").AddComponent<Animator>(controller);
  for (int frame = 0; frame < 2000; ++frame) {
    engine.Step(frame % 7 == 0 ? 1.0f / 30 : (frame % 3 == 0 ? 0.0123f : kDt));
    stepped.Advance(engine.clock().deltaTime());
  }
  const double a = idler.stateTime(), b = stepped.stateTime();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " against " << b;
  EXPECT_FLOAT_EQ(idler.normalizedTime(), stepped.normalizedTime());
}

// Each way the next step of an idling walker can change, after it has idled for half a second.
struct Wakening {
  const char* what;
  std::function<void(Animator&)> act;
  const char* expected;   // the state a second later
  const char* message;    // one its object is sent in that second, or ""
};

void PrintTo(const Wakening& w, std::ostream* os) { *os << w.what; }

class IdleWalker : public AnimationTest, public ::testing::WithParamInterface<Wakening> {};

TEST_P(IdleWalker, WakesForWhatChangesItsNextStep) {
  const Wakening& w = GetParam();
  Animator& a = Spawn(MustLoad(kEnemyController));
  Frames(30);
  ASSERT_EQ(a.currentStateName(), "Walk");
  w.act(a);
  log.clear();
  Frames(60);
  EXPECT_EQ(a.currentStateName(), w.expected);
  if (*w.message) {
    bool sent = false;
    for (const std::string& line : log) sent = sent || line.ends_with(std::string(":") + w.message);
    EXPECT_TRUE(sent) << w.message << " was not sent";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IdleWalker,
    ::testing::Values(
        Wakening{"a bool its transition tests", [](Animator& a) { a.SetBool("Shoot", true); }, "Attack", "Hit"},
        Wakening{"a trigger from any state", [](Animator& a) { a.SetTrigger("Die"); }, "Die", ""},
        Wakening{"a jump into a state with events", [](Animator& a) { a.Play("Hit"); }, "Walk", "Recovered"},
        Wakening{"a cross-fade", [](Animator& a) { a.CrossFade("Hit", 0.1f); }, "Walk", "Recovered"},
        Wakening{"a new controller", [](Animator& a) { a.SetController(a.controller()); a.SetBool("Shoot", true); },
                 "Attack", "Windup"},
        Wakening{"switched off and on", [](Animator& a) {
                   a.SetEnabled(false);
                   a.SetEnabled(true);
                   a.SetTrigger("Hit");
                 }, "Walk", "Recovered"}),
    [](const auto& c) {
      std::string name;
      for (const char* p = c.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

}  // namespace
}  // namespace hs::testing
