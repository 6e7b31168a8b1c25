// animator_controller.cpp: checking a controller description and resolving its names.
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/math/format.h"

namespace hs {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added one. The final return is reached only by a value outside the enumerators.
std::string_view ToString(ParameterType type) noexcept {
  switch (type) {
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}

// These words appear in the message CheckCondition gives for a mode that does not suit its
// parameter.
std::string_view ToString(ConditionMode mode) noexcept {
  switch (mode) {
    case ConditionMode::If: return "if";
    case ConditionMode::IfNot: return "ifNot";
    case ConditionMode::Equals: return "equals";
    case ConditionMode::NotEquals: return "notEquals";
    case ConditionMode::Greater: return "greater";
    case ConditionMode::Less: return "less";
  }
  return "?";
}

// Serves messages such as "'Hit' is a trigger, not a bool", both here and when Animator looks up a
// parameter at run time.
std::string_view WithArticle(ParameterType type) noexcept {
  switch (type) {
    case ParameterType::Int: return "an int";
    case ParameterType::Bool: return "a bool";
    case ParameterType::Trigger: return "a trigger";
  }
  return "?";
}

// Compares names exactly, case included. Build refuses duplicate names, so the first match is the
// only one. The index is of the same kind as a transition's `to`.
int AnimatorController::FindState(std::string_view name) const noexcept {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Animator uses this index for its own value list as well, so the order of parameters_ must not
// change after Build.
int AnimatorController::FindParameter(std::string_view name) const noexcept {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Calls nest to build longer paths, for example states[0].transitions[2].conditions[1].
std::string Indexed(std::string_view base, size_t i) {
  return std::string(base) + "[" + std::to_string(i) + "]";
}

// Appended piece by piece: `"'" + std::string(s)` trips g++ 12's false -Wrestrict at -O2.
std::string Quoted(std::string_view s) { return std::string("'").append(s).append("'"); }

// The checks of one build. Each Check* gives an empty string when the part is sound, else the
// error "path: what is wrong".
class ControllerChecker {
 public:
  // Keeps a reference, not a copy, so the description must outlive the checker.
  explicit ControllerChecker(const AnimatorControllerDesc& desc) : desc_(desc) {}

  // Copies the parameters in their given order, so an index into `out` is also an index into the
  // description. Stops at the first error, leaving `out` partly filled.
  std::string CheckParameters(std::vector<AnimatorParameter>& out) const {
    for (size_t i = 0; i < desc_.parameters.size(); ++i) {
      const AnimatorParameter& p = desc_.parameters[i];
      const std::string path = Indexed("parameters", i);
      if (p.name.empty()) return path + ".name: must not be empty";
      // Looking only at earlier entries puts the error on the later duplicate and names the one it
      // repeats.
      for (size_t j = 0; j < i; ++j)
        if (desc_.parameters[j].name == p.name)
          return path + ".name: " + Quoted(p.name) + " is already parameters[" + std::to_string(j) + "]";
      // Animator stores all values as ints and treats bools as 0 or 1, so a default of 2 is
      // refused. An int parameter may have any default.
      if (p.type == ParameterType::Bool && p.defaultValue != 0 && p.defaultValue != 1)
        return path + ".default: a bool's default is 0 or 1";
      if (p.type == ParameterType::Trigger && p.defaultValue != 0)
        return path + ".default: a trigger starts unset and has no default";
      out.push_back(p);
    }
    return {};
  }

  // Builds each state without its transitions. It must run before CheckTransitions, which appends
  // to the states made here by index.
  std::string CheckStateShapes(std::vector<AnimatorState>& out) const {
    if (desc_.states.empty()) return "states: a controller needs at least one state";
    for (size_t i = 0; i < desc_.states.size(); ++i) {
      const StateDesc& s = desc_.states[i];
      const std::string path = Indexed("states", i);
      if (s.name.empty()) return path + ".name: must not be empty";
      for (size_t j = 0; j < i; ++j)
        if (desc_.states[j].name == s.name)
          return path + ".name: " + Quoted(s.name) + " is already states[" + std::to_string(j) + "]";
      if (std::string e = CheckClip(s.clip, path + ".clip"); !e.empty()) return e;
      // Speed 0 is allowed and freezes the state's time. The isfinite test is needed because NaN <
      // 0 is false and would get through.
      if (!std::isfinite(s.speed) || s.speed < 0) return path + ".speed: must be a number >= 0";
      AnimatorState state;
      state.name = s.name;
      // A clip without a name takes its state's name.
      state.clipName = s.clip.name.empty() ? s.name : s.clip.name;
      state.length = s.clip.length;
      state.loop = s.clip.loop;
      state.speed = s.speed;
      state.events = s.clip.events;
      // Animator fires events in list order, so they must be sorted by time; the stable sort keeps
      // events at the same time in the order they were written. CheckClip runs first, so its error
      // paths use the description's indices, and no NaN reaches the comparison.
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      out.push_back(std::move(state));
    }
    return {};
  }

  // List order is kept because it is the priority: Animator takes the first transition that
  // qualifies. Targets are looked up in the description, so a state may point to one listed after
  // it.
  std::string CheckTransitions(std::vector<AnimatorState>& states, std::vector<AnimatorTransition>& any,
                               const std::vector<AnimatorParameter>& params) const {
    for (size_t i = 0; i < desc_.states.size(); ++i) {
      const auto& list = desc_.states[i].transitions;
      for (size_t t = 0; t < list.size(); ++t) {
        AnimatorTransition built;
        const std::string path = Indexed(Indexed("states", i) + ".transitions", t);
        if (std::string e = CheckTransition(list[t], path, false, params, built); !e.empty()) return e;
        states[i].transitions.push_back(std::move(built));
      }
    }
    for (size_t t = 0; t < desc_.anyStateTransitions.size(); ++t) {
      AnimatorTransition built;
      const std::string path = Indexed("anyStateTransitions", t);
      if (std::string e = CheckTransition(desc_.anyStateTransitions[t], path, true, params, built); !e.empty())
        return e;
      any.push_back(std::move(built));
    }
    return {};
  }

  // Searches the description, whose order CheckStateShapes keeps, so the index is valid for the
  // built states too.
  [[nodiscard]] int StateIndex(std::string_view name) const noexcept {
    for (size_t i = 0; i < desc_.states.size(); ++i)
      if (desc_.states[i].name == name) return static_cast<int>(i);
    return -1;
  }

 private:
  static std::string CheckClip(const AnimationClipDesc& clip, const std::string& path) {
    // Zero is refused because Animator divides by the length and takes times modulo it.
    if (!std::isfinite(clip.length) || clip.length <= 0) return path + ".length: must be a number > 0";
    for (size_t e = 0; e < clip.events.size(); ++e) {
      const AnimationEvent& ev = clip.events[e];
      const std::string evPath = Indexed(path + ".events", e);
      // Both ends count as inside: a clip of length 2 accepts events at 0 and at 2.
      if (!std::isfinite(ev.time) || ev.time < 0 || ev.time > clip.length)
        return evPath + ".time: " + FormatNumber(ev.time) + " is outside the clip (0 to " +
               FormatNumber(clip.length) + " s)";
      if (ev.function.empty()) return evPath + ".function: must not be empty";
    }
    return {};
  }

  // May leave `out` half filled on an error; the callers then return without adding it to a list.
  std::string CheckTransition(const TransitionDesc& t, const std::string& path, bool fromAny,
                              const std::vector<AnimatorParameter>& params, AnimatorTransition& out) const {
    out.to = StateIndex(t.to);
    if (out.to < 0) return path + ".to: no state named " + Quoted(t.to);
    if (t.exitTime) {
      // Animator looks for exit points only in the current state's own list and tries any-state
      // transitions on their conditions alone, so an exit time here would have no effect.
      if (fromAny) return path + ".exitTime: a transition from any state has no exit time";
      // The exit time counts clip lengths and may exceed 1: 1.5 on a clip of length 2 means 3 s
      // into the state.
      if (!std::isfinite(*t.exitTime) || *t.exitTime < 0) return path + ".exitTime: must be a number >= 0";
      out.hasExitTime = true;
      out.exitTime = *t.exitTime;
    }
    if (!std::isfinite(t.duration) || t.duration < 0) return path + ".duration: must be a number >= 0";
    out.duration = t.duration;
    // A state's own transition may lead back to itself without this flag, since Animator tests the
    // flag only for any-state transitions.
    if (t.canTransitionToSelf && !fromAny)
      return path + ".canTransitionToSelf: only transitions from any state take it";
    out.canTransitionToSelf = t.canTransitionToSelf;
    // Without a condition or an exit time a transition would be taken on every step.
    if (t.conditions.empty() && !t.exitTime)
      return path + ".conditions: a transition needs a condition or an exit time";
    for (size_t c = 0; c < t.conditions.size(); ++c) {
      AnimatorCondition cond;
      if (std::string e = CheckCondition(t.conditions[c], Indexed(path + ".conditions", c), params, cond);
          !e.empty())
        return e;
      out.conditions.push_back(cond);
    }
    return {};
  }

  static std::string CheckCondition(const ConditionDesc& c, const std::string& path,
                                    const std::vector<AnimatorParameter>& params, AnimatorCondition& out) {
    out.parameter = -1;
    // Runs through the whole list without a break; CheckParameters has already refused duplicates,
    // so there is at most one match.
    for (size_t i = 0; i < params.size(); ++i)
      if (params[i].name == c.parameter) out.parameter = static_cast<int>(i);
    if (out.parameter < 0) return path + ".parameter: no parameter named " + Quoted(c.parameter);
    const ParameterType type = params[static_cast<size_t>(out.parameter)].type;
    const bool boolMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
    // An int takes the four comparing modes, a bool takes If and IfNot, and a trigger takes only
    // If, so a transition cannot wait for a trigger to be unset.
    const bool fits = type == ParameterType::Int ? !boolMode
                      : type == ParameterType::Bool ? boolMode
                                                    : c.mode == ConditionMode::If;
    if (!fits)
      return path + ".mode: " + Quoted(ToString(c.mode)) + " does not apply to " + Quoted(c.parameter) +
             ", " + std::string(WithArticle(type));
    out.mode = c.mode;
    // Copied for every mode, though If and IfNot do not read it.
    out.value = c.value;
    return {};
  }

  const AnimatorControllerDesc& desc_;
};

}  // namespace

// Gives either a controller with an empty error, or a null controller with the first error found,
// headed by the description's name if it has one. A half-built controller is never handed out.
AnimatorControllerResult AnimatorController::Build(const AnimatorControllerDesc& desc) {
  auto fail = [&desc](const std::string& error) {
    return AnimatorControllerResult{nullptr, desc.name.empty() ? error : desc.name + ": " + error};
  };
  std::shared_ptr<AnimatorController> built(new AnimatorController());
  built->name_ = desc.name;
  const ControllerChecker check(desc);
  // Parameters come first because conditions are resolved against the built list. Transitions come
  // last because they need both the parameters and the states.
  if (std::string e = check.CheckParameters(built->parameters_); !e.empty()) return fail(e);
  if (std::string e = check.CheckStateShapes(built->states_); !e.empty()) return fail(e);
  // An empty name is no error: defaultState_ then keeps its initial value.
  if (!desc.defaultState.empty()) {
    built->defaultState_ = check.StateIndex(desc.defaultState);
    if (built->defaultState_ < 0) return fail("defaultState: no state named " + Quoted(desc.defaultState));
  }
  if (std::string e = check.CheckTransitions(built->states_, built->anyState_, built->parameters_); !e.empty())
    return fail(e);
  return {std::move(built), {}};
}

AnimatorControllerRef AnimatorController::FromBuiltParts(Parts parts) {
  std::shared_ptr<AnimatorController> made(new AnimatorController());
  made->name_ = std::move(parts.name);
  made->parameters_ = std::move(parts.parameters);
  made->states_ = std::move(parts.states);
  made->anyState_ = std::move(parts.anyStateTransitions);
  made->defaultState_ = parts.defaultState;
  return made;
}

}  // namespace hs
