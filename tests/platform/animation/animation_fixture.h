// animation_fixture.h: an engine with the animation system, objects whose messages are logged, and
// controllers written inline as JSON.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller_json.h"
#include "platform/core/engine.h"

namespace hs::testing {

inline constexpr float kDt = 1.0f / 60;

// Logs every message its object is sent as "frame:name", then runs `react` (a test's handler).
class Listener final : public Component {
 public:
  explicit Listener(std::vector<std::string>& log) : log_(log) {}
  std::function<void(std::string_view)> react;

  bool OnMessage(std::string_view name) override {
    log_.push_back(std::to_string(engine().clock().frameCount()) + ":" + std::string(name));
    if (react) react(name);
    return true;
  }

 private:
  std::vector<std::string>& log_;
};

// Descriptions in code, for tests that vary one field of a controller.
inline StateDesc State(std::string name, float length, bool loop, std::vector<TransitionDesc> transitions = {},
                       std::vector<AnimationEvent> events = {}) {
  StateDesc s;
  s.name = std::move(name);
  s.clip.length = length;
  s.clip.loop = loop;
  s.clip.events = std::move(events);
  s.transitions = std::move(transitions);
  return s;
}

inline TransitionDesc To(std::string target, std::vector<ConditionDesc> conditions,
                         std::optional<float> exitTime = std::nullopt) {
  TransitionDesc t;
  t.to = std::move(target);
  t.conditions = std::move(conditions);
  t.exitTime = exitTime;
  return t;
}

inline AnimatorControllerRef MustBuild(const AnimatorControllerDesc& desc) {
  AnimatorControllerResult r = AnimatorController::Build(desc);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.controller;
}

inline AnimatorControllerRef MustLoad(std::string_view json) {
  AnimatorControllerResult r = LoadAnimatorController(json, "test.json");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.controller;
}

class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    system.onMessage = [this](std::string_view m) { messages.emplace_back(m); };
  }

  // A new object with a Listener logging into `logTo` (the fixture's log by default) and an Animator.
  Animator& Spawn(const AnimatorControllerRef& controller, std::vector<std::string>* logTo = nullptr) {
    GameObject& o = engine.CreateObject("enemy");
    o.AddComponent<Listener>(logTo ? *logTo : log);
    return o.AddComponent<Animator>(controller);
  }
  static Listener& ListenerOf(const Animator& a) { return *a.gameObject().GetComponent<Listener>(); }

  void Frames(int n, float realDt = kDt) {
    for (int i = 0; i < n; ++i) engine.Step(realDt);
  }

  Engine engine;
  AnimationSystem& system = engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
  std::vector<std::string> log;
  std::vector<std::string> messages;
};

// The state machine of a melee enemy, as the game's content describes one: walk; attack while the
// bool "Shoot" is set, with a wind-up at each loop's start and the blow ("Hit") later in it; finish
// the current blow when "Shoot" clears; a hit reaction (which says when it is over), death and
// idling from any state.
inline constexpr std::string_view kEnemyController = R"({
  "parameters": [
    {"name": "WalkType", "type": "int"},
    {"name": "Shoot", "type": "bool"},
    {"name": "Hit", "type": "trigger"},
    {"name": "Die", "type": "trigger"},
    {"name": "Idle", "type": "trigger"}
  ],
  "states": [
    {"name": "Walk", "clip": {"length": 1, "loop": true},
     "transitions": [{"to": "Attack", "conditions": [{"parameter": "Shoot"}]}]},
    {"name": "Attack",
     "clip": {"length": 0.52, "loop": true,
              "events": [{"time": 0.31, "function": "Hit"}, {"time": 0, "function": "Windup"}]},
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Shoot", "mode": "ifNot"}], "exitTime": 1}]},
    {"name": "Hit", "clip": {"length": 0.41, "events": [{"time": 0.41, "function": "Recovered"}]},
     "transitions": [{"to": "Walk", "exitTime": 1}]},
    {"name": "Die", "clip": {"length": 1.5}},
    {"name": "Idle", "clip": {"length": 2, "loop": true}}
  ],
  "anyStateTransitions": [
    {"to": "Die", "conditions": [{"parameter": "Die"}]},
    {"to": "Idle", "conditions": [{"parameter": "Idle"}]},
    {"to": "Hit", "conditions": [{"parameter": "Hit"}], "canTransitionToSelf": true}
  ]
})";

}  // namespace hs::testing
