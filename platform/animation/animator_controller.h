// animator_controller.h: the data of an animation state machine, shared by every Animator that
// plays it.
//
// A controller has parameters (ints, bools and triggers, each with a default), states (each plays
// one clip: a length in seconds, a loop flag, a speed, and timed events that call a named operation
// on the animated object), a default state, and transitions: from one state, or from any state, to a
// target state when every condition holds. A transition may also wait for an exit time (a point in
// the source state's clip, as a fraction of its length); its duration is the cross-fade the renderer
// blends over. Animator (animator.h) runs it; this file only holds and checks the data.
//
// Controllers are content. They are described by an AnimatorControllerDesc, whose layout mirrors the
// JSON files (animator_controller_json.h), and checked by AnimatorController::Build: every name must
// resolve, every number must be in range, and each fault is reported with the path of the field,
//   states[2].transitions[0].to: no state named 'Attak'
// Code builds controllers the same way (tests, tools), filling a desc by hand.
//
// Needs: platform/core (number formatting). No engine state: a controller is immutable once built
// and may be shared by any number of animators and engines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

enum class ParameterType : uint8_t { Int, Bool, Trigger };

// How a condition tests its parameter. If and IfNot test bools (a trigger only takes If: "is set");
// the comparisons test ints against the condition's value.
enum class ConditionMode : uint8_t { If, IfNot, Equals, NotEquals, Greater, Less };

[[nodiscard]] std::string_view ToString(ParameterType type) noexcept;
[[nodiscard]] std::string_view ToString(ConditionMode mode) noexcept;
// "an int", "a bool", "a trigger": for messages.
[[nodiscard]] std::string_view WithArticle(ParameterType type) noexcept;

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Trigger;
  int defaultValue = 0;  // an int's value, or 0/1 for a bool; triggers start unset
  bool operator==(const AnimatorParameter&) const = default;
};

// A call of a named operation on the animated object at a time within the clip.
struct AnimationEvent {
  float time = 0;        // seconds from the clip's start, within [0, length]
  std::string function;  // the name handed to GameObject::SendMessage
  bool operator==(const AnimationEvent&) const = default;
};

struct AnimationClipDesc {
  std::string name;  // the renderer's clip; empty: the state's name
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<AnimationEvent> events;
};

// ---- the description: names, as written by content -----------------------------------------------

struct ConditionDesc {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  int value = 0;  // the comparisons' operand
};

struct TransitionDesc {
  std::string to;
  std::vector<ConditionDesc> conditions;
  // When set, the transition waits for this point of the source state's clip, as a fraction of its
  // length (1: the end of the clip; in a looping clip, the same point of every later loop too).
  std::optional<float> exitTime;
  float duration = 0;  // seconds of cross-fade; 0 cuts
  // Any-state transitions only: whether one may restart the state that is already playing.
  bool canTransitionToSelf = false;
};

struct StateDesc {
  std::string name;
  AnimationClipDesc clip;
  float speed = 1;  // >= 0; multiplies the animator's own speed
  std::vector<TransitionDesc> transitions;
};

struct AnimatorControllerDesc {
  std::string name;  // for messages: the file, or what the code calls it
  std::vector<AnimatorParameter> parameters;
  std::vector<StateDesc> states;
  std::string defaultState;  // empty: the first state
  std::vector<TransitionDesc> anyStateTransitions;
};

// ---- the built controller: indices, checked --------------------------------------------------------

struct AnimatorCondition {
  int parameter = 0;  // index into parameters()
  ConditionMode mode = ConditionMode::If;
  int value = 0;
  bool operator==(const AnimatorCondition&) const = default;
};

struct AnimatorTransition {
  int to = 0;  // index into states()
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  bool canTransitionToSelf = false;
  bool operator==(const AnimatorTransition&) const = default;
};

struct AnimatorState {
  std::string name;
  std::string clipName;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationEvent> events;  // sorted by time (stable for equal times)
  std::vector<AnimatorTransition> transitions;
  bool operator==(const AnimatorState&) const = default;
};

class AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Either a controller or the reason there is none.
struct AnimatorControllerResult {
  AnimatorControllerRef controller;
  std::string error;
  [[nodiscard]] bool ok() const noexcept { return controller != nullptr; }
};

class AnimatorController {
 public:
  // Checks `desc` and resolves its names. The error names the controller and the faulty field.
  [[nodiscard]] static AnimatorControllerResult Build(const AnimatorControllerDesc& desc);

  // What Build resolved, as stored and read back (content baked at build time): the names are
  // indices already and every rule was checked when the parts were first built, so none is checked
  // again. The parts must come from a controller that Build made.
  struct Parts {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;
  };
  [[nodiscard]] static AnimatorControllerRef FromBuiltParts(Parts parts);

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] const std::vector<AnimatorParameter>& parameters() const noexcept { return parameters_; }
  [[nodiscard]] const std::vector<AnimatorState>& states() const noexcept { return states_; }
  [[nodiscard]] const std::vector<AnimatorTransition>& anyStateTransitions() const noexcept {
    return anyState_;
  }
  [[nodiscard]] int defaultState() const noexcept { return defaultState_; }

  // Index of the state or parameter with this name; -1 when there is none.
  [[nodiscard]] int FindState(std::string_view name) const noexcept;
  [[nodiscard]] int FindParameter(std::string_view name) const noexcept;

  // The same machine: every parameter, state, clip, event and transition alike.
  bool operator==(const AnimatorController&) const = default;

 private:
  AnimatorController() = default;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = 0;
};

}  // namespace hs
