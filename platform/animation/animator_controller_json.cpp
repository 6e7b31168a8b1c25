// animator_controller_json.cpp: the controller file format (see the header) into a checked controller.
#include "platform/animation/animator_controller_json.h"
#include "platform/json/bounded_json.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace hs {

namespace {

using nlohmann::json;

std::string Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Reads fields of JSON objects into a description, keeping the first fault as "path: what".
class Reader {
 public:
  std::string error;

  bool Fail(const std::string& path, std::string_view what) {
    if (error.empty()) error = path + ": " + std::string(what);
    return false;
  }

  // `value` is an object whose keys are all in `known`.
  bool Object(const json& value, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!value.is_object()) return Fail(path.empty() ? "(top)" : path, "must be an object");
    for (const auto& item : value.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || item.key() == k;
      if (ok) continue;
      std::string list;
      for (std::string_view k : known) list.append(list.empty() ? "" : ", ").append(k);
      return Fail(Join(path, item.key()), "unknown field (known: " + list + ")");
    }
    return true;
  }

  bool String(const json& obj, std::string_view key, const std::string& path, std::string& out, bool required) {
    const auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "required");
    if (!it->is_string()) return Fail(Join(path, key), "must be a string");
    out = it->get<std::string>();
    return true;
  }

  bool Number(const json& obj, std::string_view key, const std::string& path, float& out, bool required) {
    const auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "required");
    if (!it->is_number()) return Fail(Join(path, key), "must be a number");
    const auto wide = it->get<double>();
    if (!(std::abs(wide) <= std::numeric_limits<float>::max())) return Fail(Join(path, key), "is out of range");
    out = static_cast<float>(wide);
    return true;
  }

  bool Int(const json& obj, std::string_view key, const std::string& path, int& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer()) return Fail(Join(path, key), "must be a whole number");
    // 2^63 and more arrive unsigned, and read as int64 they would wrap to small negatives.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{INT32_MAX}) return Fail(Join(path, key), "is out of range");
    const auto wide = it->get<int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
      return Fail(Join(path, key), "is out of range");
    out = static_cast<int>(wide);
    return true;
  }

  bool Bool(const json& obj, std::string_view key, const std::string& path, bool& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(Join(path, key), "must be true or false");
    out = it->get<bool>();
    return true;
  }

  // Calls read(element, elementPath) for each element of the array `key`; absent reads as empty.
  template <class F>
  bool Array(const json& obj, std::string_view key, const std::string& path, bool required, F&& read) {
    const auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(path, key), "required");
    if (!it->is_array()) return Fail(Join(path, key), "must be an array");
    for (size_t i = 0; i < it->size(); ++i)
      if (!read((*it)[i], Join(path, key) + "[" + std::to_string(i) + "]")) return false;
    return true;
  }
};

bool ReadParameter(Reader& r, const json& v, const std::string& path, AnimatorParameter& out) {
  if (!r.Object(v, path, {"name", "type", "default"})) return false;
  std::string type;
  if (!r.String(v, "name", path, out.name, true) || !r.String(v, "type", path, type, true)) return false;
  if (type == "int") {
    out.type = ParameterType::Int;
    return r.Int(v, "default", path, out.defaultValue);
  }
  if (type == "bool") {
    out.type = ParameterType::Bool;
    bool value = false;
    if (!r.Bool(v, "default", path, value)) return false;
    out.defaultValue = value ? 1 : 0;
    return true;
  }
  if (type == "trigger") {
    out.type = ParameterType::Trigger;
    if (v.contains("default")) return r.Fail(Join(path, "default"), "a trigger starts unset and has no default");
    return true;
  }
  return r.Fail(Join(path, "type"), "'" + type + "' is not one of int, bool, trigger");
}

bool ReadMode(Reader& r, const json& v, const std::string& path, ConditionMode& out) {
  std::string mode = "if";
  if (!r.String(v, "mode", path, mode, false)) return false;
  for (ConditionMode m : {ConditionMode::If, ConditionMode::IfNot, ConditionMode::Equals, ConditionMode::NotEquals,
                          ConditionMode::Greater, ConditionMode::Less}) {
    if (ToString(m) == mode) {
      out = m;
      return true;
    }
  }
  return r.Fail(Join(path, "mode"), "'" + mode + "' is not one of if, ifNot, equals, notEquals, greater, less");
}

bool ReadCondition(Reader& r, const json& v, const std::string& path, ConditionDesc& out) {
  if (!r.Object(v, path, {"parameter", "mode", "value"})) return false;
  if (!r.String(v, "parameter", path, out.parameter, true) || !ReadMode(r, v, path, out.mode)) return false;
  const bool compares = out.mode != ConditionMode::If && out.mode != ConditionMode::IfNot;
  if (compares && !v.contains("value"))
    return r.Fail(Join(path, "value"), "required for '" + std::string(ToString(out.mode)) + "'");
  if (!compares && v.contains("value"))
    return r.Fail(Join(path, "value"), "only the comparisons take a value");
  return r.Int(v, "value", path, out.value);
}

bool ReadTransition(Reader& r, const json& v, const std::string& path, TransitionDesc& out) {
  if (!r.Object(v, path, {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"})) return false;
  if (!r.String(v, "to", path, out.to, true)) return false;
  if (v.contains("exitTime")) {
    float exitTime = 1;
    if (!r.Number(v, "exitTime", path, exitTime, true)) return false;
    out.exitTime = exitTime;
  }
  if (!r.Number(v, "duration", path, out.duration, false)) return false;
  if (!r.Bool(v, "canTransitionToSelf", path, out.canTransitionToSelf)) return false;
  return r.Array(v, "conditions", path, false, [&](const json& c, const std::string& p) {
    return ReadCondition(r, c, p, out.conditions.emplace_back());
  });
}

bool ReadTransitions(Reader& r, const json& v, std::string_view key, const std::string& path,
                     std::vector<TransitionDesc>& out) {
  return r.Array(v, key, path, false, [&](const json& t, const std::string& p) {
    return ReadTransition(r, t, p, out.emplace_back());
  });
}

bool ReadClip(Reader& r, const json& v, const std::string& path, AnimationClipDesc& out) {
  if (!r.Object(v, path, {"name", "length", "loop", "events"})) return false;
  if (!r.String(v, "name", path, out.name, false) || !r.Number(v, "length", path, out.length, true) ||
      !r.Bool(v, "loop", path, out.loop))
    return false;
  return r.Array(v, "events", path, false, [&](const json& e, const std::string& p) {
    AnimationEvent& ev = out.events.emplace_back();
    return r.Object(e, p, {"time", "function"}) && r.Number(e, "time", p, ev.time, true) &&
           r.String(e, "function", p, ev.function, true);
  });
}

bool ReadState(Reader& r, const json& v, const std::string& path, StateDesc& out) {
  if (!r.Object(v, path, {"name", "clip", "speed", "transitions"})) return false;
  if (!r.String(v, "name", path, out.name, true)) return false;
  if (!v.contains("clip")) return r.Fail(Join(path, "clip"), "required");
  return ReadClip(r, v["clip"], Join(path, "clip"), out.clip) && r.Number(v, "speed", path, out.speed, false) &&
         ReadTransitions(r, v, "transitions", path, out.transitions);
}

bool ReadController(Reader& r, const json& v, AnimatorControllerDesc& out) {
  if (!r.Object(v, "", {"parameters", "defaultState", "states", "anyStateTransitions"})) return false;
  return r.Array(v, "parameters", "", false,
                 [&](const json& p, const std::string& path) {
                   return ReadParameter(r, p, path, out.parameters.emplace_back());
                 }) &&
         r.String(v, "defaultState", "", out.defaultState, false) &&
         r.Array(v, "states", "", true,
                 [&](const json& s, const std::string& path) {
                   return ReadState(r, s, path, out.states.emplace_back());
                 }) &&
         ReadTransitions(r, v, "anyStateTransitions", "", out.anyStateTransitions);
}

}  // namespace

AnimatorControllerResult ParseAnimatorController(const json& value, std::string_view source) {
  Reader reader;
  AnimatorControllerDesc desc;
  desc.name = std::string(source);
  if (!ReadController(reader, value, desc))
    return {nullptr, source.empty() ? reader.error : std::string(source) + ": " + reader.error};
  return AnimatorController::Build(desc);
}

AnimatorControllerResult LoadAnimatorController(std::string_view text, std::string_view source) {
  const BoundedJson parsed = ParseBoundedJson(text, kContentJsonLimits);
  if (!parsed.ok()) return {nullptr, std::string(source) + ": " + parsed.problem};
  return ParseAnimatorController(parsed.value, source);
}

}  // namespace hs
