// animator.cpp: parameters, transitions, time and events of the state machine component.
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hs {

namespace {
// Stands for "no exit point ahead". Infinity lets std::min pick any real point over it, and it
// compares greater than the end of any step, so PlaySpan needs no separate test for a missing
// exit.
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

Animator::Animator(AnimatorControllerRef controller) { SetController(std::move(controller)); }

void Animator::SetController(AnimatorControllerRef controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (controller_)
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
  previous_ = -1;
  fadeDuration_ = fadeElapsed_ = 0;
  state_ = controller_ ? controller_->defaultState() : -1;
  time_ = 0;
  ++stateSerial_;
  Wake();
}

// ---- names --------------------------------------------------------------------------------------

void Animator::Report(std::string_view kind, std::string_view name, std::string_view what) const {
  const std::string controllerName = controller_ ? controller_->name() : std::string();
  // The key holds the controller's name but not the object's, so many objects sharing one
  // controller give one report between them. A missing parameter and one of the wrong type share
  // the kind "parameter", so a name is reported for whichever comes first.
  std::string key = controllerName;
  key.append("|").append(kind).append("|").append(name);
  std::string message = "animator on '" + gameObject().Path() + "'";
  if (!controllerName.empty()) message += " (controller '" + controllerName + "')";
  message.append(": ").append(what);
  ReportOnce(key, message);
}

// The type must match exactly: SetBool on a trigger is refused and changes nothing. On -1 the
// setters do nothing and the getters answer 0 or false.
int Animator::ParameterIndex(std::string_view name, ParameterType type) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  // Appended piece by piece: `"'" + std::string(name)` trips g++ 12's false -Wrestrict at -O2.
  const std::string quoted = std::string("'").append(name).append("'");
  if (index < 0) {
    Report("parameter", name, "no parameter named " + quoted);
    return -1;
  }
  const ParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
  if (actual != type) {
    Report("parameter", name,
           quoted + " is " + std::string(WithArticle(actual)) + ", not " + std::string(WithArticle(type)));
    return -1;
  }
  return index;
}

int Animator::StateIndex(std::string_view name) const {
  const int index = controller_ ? controller_->FindState(name) : -1;
  if (index < 0) Report("state", name, "no state named '" + std::string(name) + "'");
  return index;
}

// ---- parameters ---------------------------------------------------------------------------------

void Animator::SetValue(std::string_view name, ParameterType type, int value) {
  if (const int i = ParameterIndex(name, type); i >= 0) {
    values_[static_cast<size_t>(i)] = value;
    Wake();  // a transition may hold now
  }
}

void Animator::SetInteger(std::string_view name, int value) { SetValue(name, ParameterType::Int, value); }
void Animator::SetBool(std::string_view name, bool value) { SetValue(name, ParameterType::Bool, value); }
void Animator::SetTrigger(std::string_view name) { SetValue(name, ParameterType::Trigger, 1); }
void Animator::ResetTrigger(std::string_view name) { SetValue(name, ParameterType::Trigger, 0); }

int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, ParameterType::Int);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, ParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int i = ParameterIndex(name, ParameterType::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

// ---- states -------------------------------------------------------------------------------------

const AnimatorState* Animator::CurrentStateData() const noexcept {
  return controller_ && state_ >= 0 ? &controller_->states()[static_cast<size_t>(state_)] : nullptr;
}

// The view points into the controller's own string, so it must not be kept beyond the controller's
// life.
std::string_view Animator::currentStateName() const noexcept {
  const AnimatorState* s = CurrentStateData();
  return s ? std::string_view(s->name) : std::string_view();
}

std::string_view Animator::previousStateName() const noexcept {
  if (!controller_ || previous_ < 0) return {};
  return controller_->states()[static_cast<size_t>(previous_)].name;
}

float Animator::normalizedTime() const noexcept {
  const AnimatorState* s = CurrentStateData();
  return s ? static_cast<float>(time_ / s->length) : 0.0f;
}

// For a clip of length 2 at time 4.5, a looping state gives 0.5 and a non-looping one stays at 2.
// Build admits only lengths above 0, so fmod has a valid divisor.
float Animator::ClipTimeOf(int state, double time) const noexcept {
  if (!controller_ || state < 0) return 0;
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
  return static_cast<float>(s.loop ? std::fmod(time, static_cast<double>(s.length))
                                   : std::min(time, static_cast<double>(s.length)));
}

// With a fade of 0.2 s of which 0.05 s has passed, the weight is 0.25.
float Animator::blendWeight() const noexcept {
  if (previous_ < 0 || fadeDuration_ <= 0) return 1;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = StateIndex(state);
  if (index < 0) return;
  const double length = controller_->states()[static_cast<size_t>(index)].length;
  // Only negative fractions are clamped: 1.5 in a looping state starts halfway through its second
  // loop. Events before the starting point do not fire, because the next span begins at this time.
  Enter(index, std::max(0.0f, normalizedTime) * length, 0);
}

void Animator::CrossFade(std::string_view state, float seconds) {
  if (const int index = StateIndex(state); index >= 0) Enter(index, 0, seconds);
}

void Animator::Enter(int state, double time, float fadeSeconds) {
  if (fadeSeconds > 0 && state_ >= 0) {
    previous_ = state_;
    previousTime_ = time_;
    fadeDuration_ = fadeSeconds;
  } else {
    previous_ = -1;
    fadeDuration_ = 0;
  }
  fadeElapsed_ = 0;
  state_ = state;
  time_ = time;
  ++stateSerial_;
  Wake();
}

void Animator::AdvanceFade(float dt) noexcept {
  if (previous_ < 0) return;
  fadeElapsed_ += dt;
  // The outgoing clip runs on at its own state's speed, while the fade itself is measured in
  // unscaled dt. A state of speed 2 and a dt of 0.1 move the clip by 0.2 and the fade by 0.1.
  previousTime_ += static_cast<double>(dt) * controller_->states()[static_cast<size_t>(previous_)].speed;
  if (fadeElapsed_ >= fadeDuration_) previous_ = -1;
}

// ---- transitions --------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const noexcept {
  // All conditions must hold, so an empty list holds at once; Build allows that only for
  // transitions with an exit time. Bools and triggers are stored as 0 or 1, so If and IfNot only
  // compare with 0.
  for (const AnimatorCondition& c : t.conditions) {
    const int v = values_[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If: holds = v != 0; break;
      case ConditionMode::IfNot: holds = v == 0; break;
      case ConditionMode::Equals: holds = v == c.value; break;
      case ConditionMode::NotEquals: holds = v != c.value; break;
      case ConditionMode::Greater: holds = v > c.value; break;
      case ConditionMode::Less: holds = v < c.value; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Only triggers named in this transition's conditions are cleared. The transition lives in the
// controller, which Enter leaves alone, so the reference stays good throughout.
void Animator::Take(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
      values_[static_cast<size_t>(c.parameter)] = 0;  // a trigger is used up by the transition it fires
  Enter(t.to, 0, t.duration);
}

// Takes at most one transition per call, so a chain of states whose conditions all hold moves on
// by one state each step.
bool Animator::TryImmediateTransition() {
  for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t)) {
      Take(t);
      return true;
    }
  }
  const AnimatorState& s = *CurrentStateData();
  for (const AnimatorTransition& t : s.transitions) {
    // Exit times of a looping state are points that the step crosses (PlaySpan); in a state that
    // holds its end, an exit time that has passed stays passed.
    if (t.hasExitTime && (s.loop || time_ < static_cast<double>(t.exitTime) * s.length)) continue;
    if (ConditionsHold(t)) {
      Take(t);
      return true;
    }
  }
  return false;
}

// Gives the first exit point strictly later than `after`, in state time. With length 2 and exit
// time 0.75 the first point is 1.5; after 1.5 the next is 3.5, and after 4 it is 5.5. Being
// strictly later is what lets PlaySpan's loop move forward.
double Animator::NextExitPoint(const AnimatorTransition& t, double after) const noexcept {
  if (!t.hasExitTime) return kNever;
  const AnimatorState& s = *CurrentStateData();
  const double length = s.length;
  const double first = static_cast<double>(t.exitTime) * length;
  if (after < first) return first;
  if (!s.loop) return kNever;
  double point = first + (std::floor((after - first) / length) + 1) * length;
  if (point <= after) point += length;  // rounding at an exact loop boundary
  return point;
}

double Animator::NextExitPoint(double after) const noexcept {
  double best = kNever;
  for (const AnimatorTransition& t : CurrentStateData()->transitions) best = std::min(best, NextExitPoint(t, after));
  return best;
}

// The exact comparison of doubles works because NextExitPoint repeats the same arithmetic on the
// same arguments that gave the minimum.
const AnimatorTransition* Animator::DueExitTransition(double after, double point) const noexcept {
  // `point` is NextExitPoint(after): the transitions whose own next point it is are due now.
  for (const AnimatorTransition& t : CurrentStateData()->transitions)
    if (NextExitPoint(t, after) == point && ConditionsHold(t)) return &t;
  return nullptr;
}

// ---- time and events ----------------------------------------------------------------------------

void Animator::Advance(float dt) {
  if (!controller_ || state_ < 0 || !(dt > 0)) return;
  (void)TryImmediateTransition();
  AdvanceFade(dt);
  const double step = static_cast<double>(dt) * CurrentStateData()->speed;
  if (step > 0 && !PlaySpan(time_, time_ + step)) return;  // a handler ended the step: this may be gone
  if (CanIdle()) Idle(&time_, CurrentStateData()->speed);
}

// Whether the coming steps can only add to the time until a parameter or the state changes: no
// fade to finish, no event or exit time to reach, and no transition whose conditions hold (the
// same tests TryImmediateTransition makes).
bool Animator::CanIdle() const noexcept {
  if (previous_ >= 0) return false;
  const AnimatorState& s = *CurrentStateData();
  if (!s.events.empty()) return false;
  for (const AnimatorTransition& t : s.transitions)
    if (t.hasExitTime || ConditionsHold(t)) return false;
  for (const AnimatorTransition& t : controller_->anyStateTransitions())
    if ((t.to != state_ || t.canTransitionToSelf) && ConditionsHold(t)) return false;
  return true;
}

bool Animator::PlaySpan(double from, double to) {
  const AnimatorState& s = *CurrentStateData();
  if (s.loop) from = std::max(from, to - kMaxLoopsPerStep * static_cast<double>(s.length));
  double cursor = from;
  for (;;) {
    const double exit = NextExitPoint(cursor);
    const double end = std::min(exit, to);
    time_ = end;
    if (!FireEvents(cursor, end, false)) return false;  // the handler ended this step (this may be gone)
    if (exit > to) return true;
    if (const AnimatorTransition* t = DueExitTransition(cursor, exit)) {
      // A clip that does not loop ends its play here, so an event placed at this very point is
      // still its own. (In a looping clip the point is where the next loop would begin.)
      if (!s.loop && !FireEvents(exit, exit, true)) return false;
      Take(*t);
      return true;
    }
    cursor = exit;
  }
}

// False means the caller must return at once without touching a member. `includeEnd` admits events
// exactly at `to`; with from equal to `to` it fires just those.
bool Animator::FireEvents(double from, double to, bool includeEnd) {
  if (to < from || (to == from && !includeEnd)) return true;
  // Handlers may replace the controller; this reference keeps the events being walked alive.
  const AnimatorControllerRef hold = controller_;
  const AnimatorState& s = hold->states()[static_cast<size_t>(state_)];
  if (s.loop) return FireLoopEvents(s, from, to);
  for (const AnimationEvent& ev : s.events)
    if (ev.time >= from && (ev.time < to || (includeEnd && ev.time == to)) && !Fire(ev.function)) return false;
  return true;
}

// Covers [from, to) in state time, loop by loop. With length 1, an event at 0.25 and a span from
// 0.9 to 2.5, loops 0 to 2 are visited and it fires at 1.25 and 2.25.
bool Animator::FireLoopEvents(const AnimatorState& s, double from, double to) {
  const double length = s.length;
  for (double loop = std::floor(from / length); loop * length < to; ++loop) {
    for (const AnimationEvent& ev : s.events) {
      const double at = loop * length + ev.time;
      if (at >= from && at < to && !Fire(ev.function)) return false;
    }
  }
  return true;
}

bool Animator::Fire(const std::string& function) {
  // The engine and the id are fetched before the call because the handler may destroy this
  // component; afterwards only these locals can tell whether it is still there.
  Engine& engine = this->engine();
  const ObjectId id = objectId();
  const unsigned serial = stateSerial_;
  GameObject& object = gameObject();
  object.SendMessage(function);
  if (!engine.IsAlive(id)) return false;  // destroyed: do not touch this component again
  // Reads members, so it must stay behind the IsAlive test. An object only marked for destruction
  // is still alive there, and is caught by the last term.
  return stateSerial_ == serial && isActiveAndEnabled() && !object.isBeingDestroyed();
}

}  // namespace hs
