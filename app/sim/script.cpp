#include "app/sim/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/json/bounded_json.h"

namespace hs::sim {

namespace {

using nlohmann::json;

// Screen pixels beyond this are no place on any screen.
constexpr double kMaxCoordinate = 1e7;
// The error texts below spell out this limit and its neighbours as literals, so a changed limit
// needs its message changed too.
constexpr int kMaxScreenSide = 16384;
// A frame longer than an hour is no frame a window measured.
constexpr double kMaxFrameTime = 3600;
constexpr double kMaxBallDamage = 1e6;

std::string Where(std::string_view source, int line) {
  return std::string(source) + ":" + std::to_string(line) + ": ";
}

// `out` is overwritten even when the number turns out not to be finite, so callers may use it only
// after a true result.
bool ReadNumber(const json& obj, const char* key, double& out) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

// An empty string counts as missing, which spares the callers a check of their own.
bool ReadString(const json& obj, const char* key, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return !out.empty();
}

// Both coordinates go through locals, so `out` changes only when the whole point is good. The
// limit of 1e7 also lies below 2^24 (16777216), so whole pixels survive the narrowing to float
// exactly.
bool ReadPoint(const json& obj, Vec2& out) {
  double x = 0, y = 0;
  if (!ReadNumber(obj, "x", x) || !ReadNumber(obj, "y", y)) return false;
  if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

std::string ReadKey(const json& obj, const std::string& verb, Key& out) {
  std::string name;
  if (!ReadString(obj, "key", name)) return verb + " needs \"key\", a key name such as \"N\"";
  auto key = KeyFromName(name);
  if (!key) return "unknown key " + QuoteForMessage(name);
  out = *key;
  return {};
}

// An optional flag: absent reads as false; present, it must be true or false.
bool ReadFlag(const json& obj, const char* key, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

std::string ParseBall(const json& obj, ScriptAction& a) {
  double damage = 0;
  if (!ReadNumber(obj, "damage", damage) || damage < 0 || damage > kMaxBallDamage)
    return "ball needs \"damage\", a number from 0 to 1000000";
  // Each flag name is paired with the address of its field, so one loop fills all three and can
  // name the bad one.
  for (auto [key, flag] : {std::pair{"bomb", &a.bomb}, std::pair{"fire", &a.fire}, std::pair{"ricochet", &a.ricochet}})
    if (!ReadFlag(obj, key, *flag)) return std::string("ball: \"") + key + "\" must be true or false";
  a.damage = static_cast<float>(damage);
  return {};
}

// A whole number of `obj[key]` in [lo, hi]; false when missing, fractional or out of range.
bool ReadInt64(const json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number_integer()) return false;
  // Must come before the signed read: a value above the int64 range, such as 18446744073709551615,
  // would wrap to -1 there. `hi` is cast to unsigned for this, so it must not be negative.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi)) return false;
  out = it->get<int64_t>();
  return out >= lo && out <= hi;
}

// The JSON spelling picks the stored type: 2 is kept as an int, 2.0 as a float. On an error `out`
// may already hold the earlier keys, which does no harm because ParseScript drops the whole
// action.
std::string ParseSave(const json& obj, StoreMap& out) {
  auto it = obj.find("store");
  if (it == obj.end() || !it->is_object()) return "save needs \"store\", an object of stored values";
  for (const auto& [key, value] : it->items()) {
    const std::string shown = "\"store\"." + QuoteForMessage(key);
    if (key.empty()) return "\"store\": a key must not be empty";
    if (value.is_number_integer()) {
      // The two integer forms are tested apart, since reading a huge unsigned value as signed
      // first could wrap it into the int range. 2147483647 passes and 2147483648 is refused.
      if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                     : (value.get<int64_t>() < std::numeric_limits<int>::min() ||
                                        value.get<int64_t>() > std::numeric_limits<int>::max()))
        return shown + " must fit a 32-bit int";
      out[key] = static_cast<int>(value.get<int64_t>());
    } else if (value.is_number_float()) {
      const double d = value.get<double>();
      // The range is tested before the cast because converting a double beyond float's range is
      // undefined behaviour.
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return shown + " must be a float";
      out[key] = static_cast<float>(d);
    } else {
      return shown + " must be a number";
    }
  }
  return {};
}

std::string ParseFrames(const json& obj, ScriptAction& a) {
  if (!ReadInt64(obj, "first", 1, std::numeric_limits<int32_t>::max(), a.firstFrame))
    return "frames needs \"first\", the number (from 1) of its first frame";
  auto it = obj.find("dt");
  if (it == obj.end() || !it->is_array() || it->empty()) return "frames needs \"dt\", a list of seconds";
  a.frameTimes.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const json& v = (*it)[i];
    // Anything that is not a number becomes -1 and so fails the same range test as a negative
    // time. The test is written as a negated "in range" so that a NaN would fail it too.
    const double d = v.is_number() ? v.get<double>() : -1;
    if (!(d >= 0 && d <= kMaxFrameTime))
      return "\"dt\"[" + std::to_string(i) + "] must be a number of seconds from 0 to 3600";
    a.frameTimes.push_back(static_cast<float>(d));
  }
  return {};
}

// The kinds of action by their script names.
struct Verb {
  const char* name;
  ScriptAction::Kind kind;
};
// A new verb needs a row here, a case in ParseAction and its name in the unknown-action message of
// ParseLine. If it is a set-up verb, IsSetup and TakeReplaySetup must learn it as well.
constexpr Verb kVerbs[] = {
    {"tap", ScriptAction::Kind::Tap},           {"key", ScriptAction::Kind::Key},
    {"click", ScriptAction::Kind::Click},       {"tapObject", ScriptAction::Kind::TapObject},
    {"ball", ScriptAction::Kind::Ball},
    {"quit", ScriptAction::Kind::Quit},         {"pointerDown", ScriptAction::Kind::PointerDown},
    {"pointerMove", ScriptAction::Kind::PointerMove}, {"pointerUp", ScriptAction::Kind::PointerUp},
    {"keyDown", ScriptAction::Kind::KeyDown},   {"keyUp", ScriptAction::Kind::KeyUp},
    {"restart", ScriptAction::Kind::Restart},   {"screen", ScriptAction::Kind::Screen},
    {"seed", ScriptAction::Kind::Seed},         {"save", ScriptAction::Kind::Save},
    {"frames", ScriptAction::Kind::Frames},
};

// Relies on `a.kind` being set already; `verb` serves only the messages of cases that several
// verbs share. The switch has no default, so a compiler that warns about unhandled enumerators can
// point out a forgotten kind.
std::string ParseAction(const json& obj, const std::string& verb, ScriptAction& a) {
  using K = ScriptAction::Kind;
  switch (a.kind) {
    case K::Tap:
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      if (!ReadPoint(obj, a.point)) return verb + " needs numbers \"x\" and \"y\" (pixels, within 1e7)";
      return {};
    case K::Key:
    case K::KeyDown:
    case K::KeyUp: return ReadKey(obj, verb, a.key);
    case K::Click:
      if (!ReadString(obj, "button", a.name)) return "click needs \"button\", a button name";
      return {};
    case K::TapObject:
      if (!ReadString(obj, "kind", a.name) || (a.name != "coin" && a.name != "barrel"))
        return "tapObject needs \"kind\": \"coin\" or \"barrel\"";
      return {};
    case K::Ball: return ParseBall(obj, a);
    case K::Quit:
      // The outcome may be left out, and `a.outcome` then stays empty. When present it is kept as
      // JSON text rather than as a parsed value, which is the form CompareOutcomes takes.
      if (auto it = obj.find("outcome"); it != obj.end()) {
        if (!it->is_object()) return "\"outcome\" must be an object";
        a.outcome = it->dump();
      }
      return {};
    case K::Restart: return {};
    case K::Screen: {
      int64_t w = 0, h = 0;
      if (!ReadInt64(obj, "width", 1, kMaxScreenSide, w) || !ReadInt64(obj, "height", 1, kMaxScreenSide, h))
        return "screen needs whole numbers \"width\" and \"height\" from 1 to 16384";
      a.width = static_cast<int>(w);
      a.height = static_cast<int>(h);
      return {};
    }
    case K::Seed: {
      auto it = obj.find("seed");
      // ReadInt64 would not do here, as it stops at the int64 maximum while a seed may use all 64
      // bits. Only a negative whole number has to be turned away.
      if (it == obj.end() || !it->is_number_integer() || (!it->is_number_unsigned() && it->get<int64_t>() < 0))
        return "seed needs \"seed\", a whole number >= 0";
      a.seed = it->get<uint64_t>();
      return {};
    }
    case K::Save: return ParseSave(obj, a.store);
    case K::Frames: return ParseFrames(obj, a);
  }
  return {};
}

// Parses one non-blank line; gives an empty string on success or the reason it is bad.
std::string ParseLine(std::string_view text, ScriptAction& a) {
  // Bounded first: a line nested thousands deep or a tap at 1e39 is refused before it is read.
  const BoundedJson parsed = ParseBoundedJson(text, kScriptLineJsonLimits);
  if (!parsed.ok()) return parsed.problem;
  const json& obj = parsed.value;
  if (!obj.is_object()) return "a line must be a JSON object";
  // Required on every line, even one placed by "frame", because ParseScript sorts by it.
  if (!ReadNumber(obj, "at", a.at) || a.at < 0) return "\"at\" must be a number of seconds >= 0";
  // A missing "frame" leaves the field at 0, meaning the line runs at its time. Since 0 has that
  // meaning, a written frame must be at least 1.
  if (obj.contains("frame") && !ReadInt64(obj, "frame", 1, std::numeric_limits<int64_t>::max(), a.frame))
    return "\"frame\" must be a whole number >= 1";
  std::string verb;
  if (!ReadString(obj, "do", verb)) return "\"do\" must name an action";
  const Verb* found = nullptr;
  for (const Verb& v : kVerbs)
    if (verb == v.name) found = &v;
  if (!found)
    return "unknown action " + QuoteForMessage(verb) +
           " (tap, key, click, tapObject, ball, pointerDown, pointerMove, pointerUp, keyDown, keyUp, restart, "
           "screen, quit, seed, save, frames)";
  a.kind = found->kind;
  return ParseAction(obj, verb, a);
}

bool IsBlankOrComment(std::string_view line) {
  // The carriage return is in the set so that an empty line of a file with CRLF endings still
  // counts as blank.
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return true;
  line.remove_prefix(first);
  return line.starts_with('#') || line.starts_with("//");
}

// Must name the same kinds that TakeReplaySetup collects, since those it misses would stay among
// the actions of the run.
bool IsSetup(ScriptAction::Kind k) {
  return k == ScriptAction::Kind::Seed || k == ScriptAction::Kind::Save || k == ScriptAction::Kind::Frames;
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
  // Opening a folder for reading succeeds, so it is caught here, before the first read, to give a
  // plain reason.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) problem = "it is a folder";
  char chunk[8192];
  while (problem.empty()) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // A read interrupted by a signal has lost nothing and is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = std::strerror(errno);
    // Zero is the end of the input; a negative count has just set `problem` above.
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    // Checked after each chunk, so endless standard input is cut off at most one chunk past the
    // limit instead of filling memory.
    if (text.size() > kMaxScriptBytes) problem = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
  }
  // Standard input belongs to the process and stays open. The reason for a failure is already
  // copied into `problem`, so close may change errno freely.
  if (!fromStdin) ::close(fd);
  if (!problem.empty()) return ScriptError{"cannot read script " + label + " (" + problem + ")"};
  return text;
}

std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(std::string_view text,
                                                                 std::string_view source) {
  std::vector<ScriptAction> actions;
  int lineNo = 0;
  size_t pos = 0;
  // With `<=`, text ending in a newline yields one last empty line, which is skipped as blank. For
  // "a\nb" (size 3) the line ends are 1 and 3, `pos` goes 0, 2, 4, and the loop stops.
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    ++lineNo;
    pos = end + 1;
    if (IsBlankOrComment(line)) continue;
    ScriptAction a;
    // Kept in the action because sorting loses the file position, and TakeReplaySetup still has to
    // name the line in its messages.
    a.line = lineNo;
    if (std::string why = ParseLine(line, a); !why.empty()) return ScriptError{Where(source, lineNo) + why};
    actions.push_back(std::move(a));
  }
  // The sort must be stable: lines with equal times, such as a pointer going down and up at once,
  // have to keep their file order.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
  return actions;
}

std::variant<ReplaySetup, ScriptError> TakeReplaySetup(std::vector<ScriptAction>& actions, std::string_view source) {
  ReplaySetup setup;
  // Frames lines are joined in frame order; the parse sorted lines by time, which for them says nothing.
  std::vector<const ScriptAction*> frames;
  for (const ScriptAction& a : actions) {
    switch (a.kind) {
      case ScriptAction::Kind::Seed:
        if (setup.seed) return ScriptError{Where(source, a.line) + "a second seed line"};
        setup.seed = a.seed;
        break;
      case ScriptAction::Kind::Save:
        if (setup.save) return ScriptError{Where(source, a.line) + "a second save line"};
        setup.save = a.store;
        break;
      case ScriptAction::Kind::Frames: frames.push_back(&a); break;
      case ScriptAction::Kind::Quit:
        // A quit line without an outcome leaves an earlier one in place; among several that carry
        // one, the last in time order wins.
        if (!a.outcome.empty()) setup.outcome = a.outcome;
        break;
      default: break;
    }
  }
  std::stable_sort(frames.begin(), frames.end(),
                   [](const ScriptAction* x, const ScriptAction* y) { return x->firstFrame < y->firstFrame; });
  for (const ScriptAction* f : frames) {
    // The next frame number follows from the times joined so far. After frames 1 to 120 the next
    // line must start at 121: 119 would overlap, 125 would leave a gap, and both are refused.
    const int64_t expected = static_cast<int64_t>(setup.frameTimes.size()) + 1;
    if (f->firstFrame != expected)
      return ScriptError{Where(source, f->line) + "frames from " + std::to_string(f->firstFrame) +
                         ", but the frames before end at " + std::to_string(expected - 1) +
                         " (frames lines must follow one another from frame 1)"};
    setup.frameTimes.insert(setup.frameTimes.end(), f->frameTimes.begin(), f->frameTimes.end());
  }
  // Erased last, once `frames` is no longer read. An error return above therefore leaves `actions`
  // as it came in.
  std::erase_if(actions, [](const ScriptAction& a) { return IsSetup(a.kind); });
  return setup;
}

std::variant<LoadedScript, ScriptError> LoadScript(const std::string& name) {
  auto text = ReadScriptText(name);
  if (auto* err = std::get_if<ScriptError>(&text)) return std::move(*err);
  const std::string source = name == "-" ? "stdin" : name;
  auto parsed = ParseScript(std::get<std::string>(text), source);
  if (auto* err = std::get_if<ScriptError>(&parsed)) return ScriptError{"bad script: " + err->message};
  LoadedScript out;
  out.actions = std::get<std::vector<ScriptAction>>(std::move(parsed));
  auto taken = TakeReplaySetup(out.actions, source);
  if (auto* err = std::get_if<ScriptError>(&taken)) return ScriptError{"bad script: " + err->message};
  out.replay = std::get<ReplaySetup>(std::move(taken));
  return out;
}

}  // namespace hs::sim
