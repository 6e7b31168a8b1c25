#include "app/sim/script.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hs::sim {

namespace {

using nlohmann::json;

constexpr double kMaxBallDamage = 1e6;

std::string Where(std::string_view source, int line) {
  return std::string(source) + ":" + std::to_string(line) + ": ";
}

bool ReadNumber(const json& obj, const char* key, double& out) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

bool ReadString(const json& obj, const char* key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return !out.empty();
}

// An optional flag: absent reads as false; present, it must be true or false.
bool ReadFlag(const json& obj, const char* key, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// Parses one non-blank line; gives an empty string on success or the reason it is bad.
std::string ParseLine(std::string_view text, ScriptAction& a) {
  const json obj = json::parse(text.begin(), text.end(), nullptr, false);
  if (obj.is_discarded()) return "not valid JSON";
  if (!obj.is_object()) return "a line must be a JSON object";
  if (!ReadNumber(obj, "at", a.at) || a.at < 0) return "\"at\" must be a number of seconds >= 0";
  std::string verb;
  if (!ReadString(obj, "do", verb)) return "\"do\" must name an action";
  if (verb == "tap") {
    double x = 0, y = 0;
    if (!ReadNumber(obj, "x", x) || !ReadNumber(obj, "y", y)) return "tap needs numbers \"x\" and \"y\"";
    a.kind = ScriptAction::Kind::Tap;
    a.point = {static_cast<float>(x), static_cast<float>(y)};
  } else if (verb == "key") {
    std::string name;
    if (!ReadString(obj, "key", name)) return "key needs \"key\", a key name such as \"N\"";
    auto key = KeyFromName(name);
    if (!key) return "unknown key \"" + name + "\"";
    a.kind = ScriptAction::Kind::Key;
    a.key = *key;
  } else if (verb == "click") {
    if (!ReadString(obj, "button", a.name)) return "click needs \"button\", a button name";
    a.kind = ScriptAction::Kind::Click;
  } else if (verb == "tapObject") {
    if (!ReadString(obj, "kind", a.name) || (a.name != "coin" && a.name != "barrel"))
      return "tapObject needs \"kind\": \"coin\" or \"barrel\"";
    a.kind = ScriptAction::Kind::TapObject;
  } else if (verb == "ball") {
    double damage = 0;
    if (!ReadNumber(obj, "damage", damage) || damage < 0 || damage > kMaxBallDamage)
      return "ball needs \"damage\", a number from 0 to 1000000";
    for (auto [key, flag] : {std::pair{"bomb", &a.bomb}, std::pair{"fire", &a.fire}, std::pair{"ricochet", &a.ricochet}})
      if (!ReadFlag(obj, key, *flag)) return std::string("ball: \"") + key + "\" must be true or false";
    a.kind = ScriptAction::Kind::Ball;
    a.damage = static_cast<float>(damage);
  } else if (verb == "quit") {
    a.kind = ScriptAction::Kind::Quit;
  } else {
    return "unknown action \"" + verb + "\" (tap, key, click, tapObject, ball, quit)";
  }
  return {};
}

bool IsBlankOrComment(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return true;
  line.remove_prefix(first);
  return line.starts_with('#') || line.starts_with("//");
}

}  // namespace

std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(std::string_view text,
                                                                 std::string_view source) {
  std::vector<ScriptAction> actions;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    ++lineNo;
    pos = end + 1;
    if (IsBlankOrComment(line)) continue;
    ScriptAction a;
    a.line = lineNo;
    if (std::string why = ParseLine(line, a); !why.empty()) return ScriptError{Where(source, lineNo) + why};
    actions.push_back(std::move(a));
  }
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return actions;
}

}  // namespace hs::sim
