// animator_controller_json.cpp: the controller file format (see the header) into a checked controller.
#include "platform/animation/animator_controller_json.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/json/json_reader.h"

namespace hs {

namespace {

using nlohmann::json;
using J = JsonReader;

void ReadParameter(J& r, const json& v, const std::string& path, AnimatorParameter& out) {
  if (!r.Known(v, path, {"name", "type", "default"})) return;
  out.name = r.String(v, path, "name");
  switch (r.Choice(v, path, "type", {"int", "bool", "trigger"})) {
    case 0:
      out.type = ParameterType::Int;
      out.defaultValue = r.Int(v, path, "default", std::nullopt, std::nullopt, 0);
      break;
    case 1:
      out.type = ParameterType::Bool;
      out.defaultValue = r.Bool(v, path, "default", false) ? 1 : 0;
      break;
    default:
      out.type = ParameterType::Trigger;
      if (v.contains("default")) r.Fail(J::Join(path, "default"), "a trigger starts unset and has no default");
      break;
  }
}

constexpr ConditionMode kModes[] = {ConditionMode::If,        ConditionMode::IfNot,   ConditionMode::Equals,
                                    ConditionMode::NotEquals, ConditionMode::Greater, ConditionMode::Less};

void ReadCondition(J& r, const json& v, const std::string& path, ConditionDesc& out) {
  if (!r.Known(v, path, {"parameter", "mode", "value"})) return;
  out.parameter = r.String(v, path, "parameter");
  out.mode = kModes[r.Choice(v, path, "mode", {"if", "ifNot", "equals", "notEquals", "greater", "less"}, 0)];
  if (r.failed()) return;
  const bool compares = out.mode != ConditionMode::If && out.mode != ConditionMode::IfNot;
  if (compares && !v.contains("value"))
    return r.Fail(J::Join(path, "value"), "is missing: '" + std::string(ToString(out.mode)) + "' compares with it");
  if (!compares && v.contains("value")) return r.Fail(J::Join(path, "value"), "only the comparisons take a value");
  out.value = r.Int(v, path, "value", std::nullopt, std::nullopt, 0);
}

void ReadTransition(J& r, const json& v, const std::string& path, TransitionDesc& out) {
  if (!r.Known(v, path, {"to", "conditions", "exitTime", "duration", "canTransitionToSelf"})) return;
  out.to = r.String(v, path, "to");
  if (v.contains("exitTime")) out.exitTime = r.Float(v, path, "exitTime");
  out.duration = r.Float(v, path, "duration", std::nullopt, std::nullopt, out.duration);
  out.canTransitionToSelf = r.Bool(v, path, "canTransitionToSelf", out.canTransitionToSelf);
  r.Each(v, path, "conditions", false, [&](const json& c, const std::string& p) {
    ReadCondition(r, c, p, out.conditions.emplace_back());
  });
}

void ReadTransitions(J& r, const json& v, const char* key, const std::string& path, std::vector<TransitionDesc>& out) {
  r.Each(v, path, key, false, [&](const json& t, const std::string& p) { ReadTransition(r, t, p, out.emplace_back()); });
}

void ReadClip(J& r, const json& v, const std::string& path, AnimationClipDesc& out) {
  if (!r.Known(v, path, {"name", "length", "loop", "events"})) return;
  out.name = r.String(v, path, "name", out.name);
  out.length = r.Float(v, path, "length");
  out.loop = r.Bool(v, path, "loop", out.loop);
  r.Each(v, path, "events", false, [&](const json& e, const std::string& p) {
    if (!r.Known(e, p, {"time", "function"})) return;
    AnimationEvent& ev = out.events.emplace_back();
    ev.time = r.Float(e, p, "time");
    ev.function = r.String(e, p, "function");
  });
}

void ReadState(J& r, const json& v, const std::string& path, StateDesc& out) {
  if (!r.Known(v, path, {"name", "clip", "speed", "transitions"})) return;
  out.name = r.String(v, path, "name");
  if (const json* clip = r.Object(v, path, "clip")) ReadClip(r, *clip, J::Join(path, "clip"), out.clip);
  out.speed = r.Float(v, path, "speed", std::nullopt, std::nullopt, out.speed);
  ReadTransitions(r, v, "transitions", path, out.transitions);
}

void ReadController(J& r, const json& v, AnimatorControllerDesc& out) {
  if (!r.Known(v, "", {"parameters", "defaultState", "states", "anyStateTransitions"})) return;
  r.Each(v, "", "parameters", false,
         [&](const json& p, const std::string& path) { ReadParameter(r, p, path, out.parameters.emplace_back()); });
  out.defaultState = r.String(v, "", "defaultState", out.defaultState);
  r.Each(v, "", "states", true,
         [&](const json& s, const std::string& path) { ReadState(r, s, path, out.states.emplace_back()); });
  ReadTransitions(r, v, "anyStateTransitions", "", out.anyStateTransitions);
}

}  // namespace

AnimatorControllerResult ParseAnimatorController(const json& value, std::string_view source) {
  JsonReader reader{std::string(source)};
  AnimatorControllerDesc desc;
  desc.name = std::string(source);
  ReadController(reader, value, desc);
  if (reader.failed()) return {nullptr, reader.error()};
  return AnimatorController::Build(desc);
}

AnimatorControllerResult LoadAnimatorController(std::string_view text, std::string_view source) {
  JsonReader reader{std::string(source), text};
  if (reader.failed()) return {nullptr, reader.error()};
  return ParseAnimatorController(reader.root(), source);
}

}  // namespace hs
