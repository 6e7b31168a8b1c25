#include "app/sim/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/json/bounded_json.h"

namespace hs::sim {

namespace {

using nlohmann::json;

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

// Parses one non-blank line; gives an empty string on success or the reason it is bad.
std::string ParseLine(std::string_view text, ScriptAction& a) {
  // Bounded first: a line nested thousands deep or a tap at 1e39 is refused before it is read.
  const BoundedJson parsed = ParseBoundedJson(text, kScriptLineJsonLimits);
  if (!parsed.ok()) return parsed.problem;
  const json& obj = parsed.value;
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
    if (!key) return "unknown key " + QuoteForMessage(name);
    a.kind = ScriptAction::Kind::Key;
    a.key = *key;
  } else if (verb == "click") {
    if (!ReadString(obj, "button", a.name)) return "click needs \"button\", a button name";
    a.kind = ScriptAction::Kind::Click;
  } else if (verb == "tapObject") {
    if (!ReadString(obj, "kind", a.name) || (a.name != "coin" && a.name != "barrel"))
      return "tapObject needs \"kind\": \"coin\" or \"barrel\"";
    a.kind = ScriptAction::Kind::TapObject;
  } else if (verb == "quit") {
    a.kind = ScriptAction::Kind::Quit;
  } else {
    return "unknown action " + QuoteForMessage(verb) + " (tap, key, click, tapObject, quit)";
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

std::variant<std::string, ScriptError> ReadScriptText(const std::string& name) {
  const bool fromStdin = name == "-";
  const std::string label = fromStdin ? "standard input" : "'" + name + "'";
  const int fd = fromStdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ScriptError{"cannot read script " + label + " (" + std::strerror(errno) + ")"};
  std::string text;
  std::string problem;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) problem = "it is a folder";
  char chunk[8192];
  while (problem.empty()) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = std::strerror(errno);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.size() > kMaxScriptBytes) problem = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  }
  if (!fromStdin) ::close(fd);
  if (!problem.empty()) return ScriptError{"cannot read script " + label + " (" + problem + ")"};
  return text;
}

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
