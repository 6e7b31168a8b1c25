// animator.h: the animation state machine component.
//
// An Animator plays one AnimatorController (animator_controller.h) on its object: it holds the
// parameter values, the current state and its time, and the cross-fade the renderer blends. Game
// code sets parameters ("Shoot" true, the "Hit" trigger) and the animation system steps it once per
// frame (animation_system.h).
//
// One step of `dt` scaled seconds (nothing at all happens when dt is 0, so a paused game holds):
//   1. Transitions that need no exit time are tried: those from any state first, then the current
//      state's, each list in order. The first whose conditions all hold is taken: the triggers it
//      tests are consumed, the target state starts at time 0 and plays this step. Transitions from
//      any state never restart the current state unless they allow it (canTransitionToSelf). A
//      non-looping state's exit-time transitions also count here once their exit time has passed.
//   2. The state's time advances by dt x animator speed x state speed. Every event whose time is
//      crossed fires, in time order, over the half-open span [before, after): an event at 0 fires on
//      the state's first step. In a looping state an event fires once in every loop, also when one
//      step spans several loops (a step spanning more than kMaxLoopsPerStep loops plays only the
//      last ones: only clips far shorter than a frame get there).
//   3. On the way, at each exit point that the step reaches (the exit time, and in a looping state
//      the same point of each later loop), the state's exit-time transitions are tried, in order;
//      when one is taken the step ends there: events after that point do not fire (in a clip that
//      does not loop, one exactly at the point still does), and the target state starts at time 0
//      on the next step.
// Triggers that no transition uses stay set until one does, or until ResetTrigger. A disabled
// animator holds its state and time, and goes on from there when enabled again. While its steps
// can do nothing but move the time on (a walk loop with no events, no fade, no transition whose
// conditions hold), the animator idles: the system adds the time for it (animation_system.h)
// until a parameter is set or the state changes.
//
// Events call gameObject().SendMessage(function). A handler may change parameters, jump to another
// state, disable the animator or destroy the object: the step stops firing at once when the state was
// changed under it, when the animator was disabled, or when the object was destroyed or marked for
// destruction.
//
// Names the controller does not have (SetBool("Shot"), Play("Attak")) are ignored and reported once
// each through the animation system's message hook.
//
// Needs: platform/core; an AnimationSystem in the engine for the per-frame step.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator_controller.h"

namespace hs {

class Animator final : public AnimatedComponent {
 public:
  static constexpr int kMaxLoopsPerStep = 16;

  // Parameters may be set from here on, before the component's first frame: spawn code sets them
  // while it builds the object.
  explicit Animator(AnimatorControllerRef controller = nullptr);

  // Replaces the controller: parameters take their defaults and the default state starts.
  void SetController(AnimatorControllerRef controller);
  [[nodiscard]] const AnimatorControllerRef& controller() const noexcept { return controller_; }

  // ---- parameters ------------------------------------------------------------------------------
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  [[nodiscard]] bool GetBool(std::string_view name) const;
  [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

  // ---- states ----------------------------------------------------------------------------------
  // Jumps to the state at once (no cross-fade), at a fraction of its clip.
  void Play(std::string_view state, float normalizedTime = 0);
  // Starts the state from its beginning, cross-fading from the current one over `seconds`.
  void CrossFade(std::string_view state, float seconds);

  [[nodiscard]] int currentState() const noexcept { return state_; }  // -1 without a controller
  [[nodiscard]] std::string_view currentStateName() const noexcept;
  [[nodiscard]] bool IsInState(std::string_view name) const noexcept { return currentStateName() == name; }
  // Seconds of clip time played since the state began (loops included).
  [[nodiscard]] double stateTime() const noexcept { return time_; }
  // Clip lengths played since the state began: 2.25 is a quarter into the third loop. A non-looping
  // state keeps counting past 1 while it holds its last pose.
  [[nodiscard]] float normalizedTime() const noexcept;
  // The point of the clip to show: within [0, length), or held at the length when not looping.
  [[nodiscard]] float clipTime() const noexcept { return ClipTimeOf(state_, time_); }

  // ---- the cross-fade the renderer blends --------------------------------------------------------
  // The state faded out of, or -1 / "" when no fade is under way. It keeps playing for the
  // renderer, but only the current state fires events.
  [[nodiscard]] int previousState() const noexcept { return previous_; }
  [[nodiscard]] std::string_view previousStateName() const noexcept;
  [[nodiscard]] float previousClipTime() const noexcept { return ClipTimeOf(previous_, previousTime_); }
  // Weight of the current state, from 0 at the fade's start to 1; 1 when no fade is under way.
  [[nodiscard]] float blendWeight() const noexcept;

  void Advance(float dt) override;

 private:
  [[nodiscard]] const AnimatorState* CurrentStateData() const noexcept;
  [[nodiscard]] float ClipTimeOf(int state, double time) const noexcept;
  // The parameter's index when it exists with this type; reports and gives -1 otherwise.
  [[nodiscard]] int ParameterIndex(std::string_view name, ParameterType type) const;
  [[nodiscard]] int StateIndex(std::string_view name) const;
  void Report(std::string_view kind, std::string_view name, std::string_view what) const;
  void SetValue(std::string_view name, ParameterType type, int value);

  [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const noexcept;
  [[nodiscard]] bool TryImmediateTransition();
  [[nodiscard]] const AnimatorTransition* DueExitTransition(double after, double point) const noexcept;
  [[nodiscard]] double NextExitPoint(const AnimatorTransition& t, double after) const noexcept;
  [[nodiscard]] double NextExitPoint(double after) const noexcept;
  void Take(const AnimatorTransition& t);
  void Enter(int state, double time, float fadeSeconds);
  void AdvanceFade(float dt) noexcept;
  [[nodiscard]] bool CanIdle() const noexcept;
  // False when a handler ended the step (the animator may be gone).
  [[nodiscard]] bool PlaySpan(double from, double to);
  [[nodiscard]] bool FireEvents(double from, double to, bool includeEnd);
  [[nodiscard]] bool FireLoopEvents(const AnimatorState& state, double from, double to);
  [[nodiscard]] bool Fire(const std::string& function);

  AnimatorControllerRef controller_;
  std::vector<int> values_;  // per parameter; bools and triggers as 0 / 1
  int state_ = -1;
  double time_ = 0;
  unsigned stateSerial_ = 0;  // changes with every state change, so a step notices one made by a handler
  int previous_ = -1;
  double previousTime_ = 0;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
};

}  // namespace hs
