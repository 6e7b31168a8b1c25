/*
 * Turns inputs and frame times into script lines and hands them to the sink. Input calls queue
 * through Push; Frame writes them out, then adds its dt to chunk_, which is written once full.
 * Begin has to come first, as its lines head the script, and End closes it with the partial chunk
 * and the quit line. After End, or once a write has been refused, inputs and frames add nothing.
 */
#include "app/shell/recorder.h"

#include <nlohmann/json.hpp>

#include "platform/math/format.h"

namespace hs::shell {

namespace {

// Times as the shortest text that reads back as the same double: a replay sums the frame times in
// the same order and must land each line on the same frame.
std::string Seconds(double t) { return nlohmann::json(t).dump(); }

// Indexed by the value of Kind, so the names must stay in the enum's order: PointerUp is 3 and
// gives "pointerUp".
const char* Verb(int kind) {
  static constexpr const char* kVerbs[] = {"screen", "pointerDown", "pointerMove", "pointerUp", "keyDown", "keyUp", "restart"};
  return kVerbs[kind];
}

}  // namespace

void Recorder::Begin(std::string_view recordedBy, uint64_t seed, const KeyValueStore& store) {
  // An ordered object keeps the keys in the order the store lists them.
  nlohmann::ordered_json save = nlohmann::ordered_json::object();
  for (const std::string& key : store.Keys()) {
    const auto value = store.Get(key);
    if (!value) continue;
    if (const int* i = std::get_if<int>(&*value)) save[key] = *i;
    else save[key] = std::get<float>(*value);
  }
  std::string lines = "# Hoop Siege replay, recorded by " + std::string(recordedBy) +
                      "; play it with `hoopsiege sim --script FILE` or `hoopsiege --script FILE --watch`\n";
  lines += "{\"at\":0,\"do\":\"seed\",\"seed\":" + std::to_string(seed) + "}\n";
  lines += "{\"at\":0,\"do\":\"save\",\"store\":" + save.dump() + "}\n";
  Write(lines);
}

void Recorder::Push(Pending p) {
  if (stopped_ || ended_) return;
  if (p.kind == Kind::PointerMove) {
    if (!pointerDown_) return;
    // Merges a move only into a move directly before it, which keeps the order among inputs: move,
    // key, move stays three entries, while move, move becomes one.
    if (!pending_.empty() && pending_.back().kind == Kind::PointerMove) {
      pending_.back() = p;
      return;
    }
  }
  if (p.kind == Kind::PointerDown) pointerDown_ = true;
  if (p.kind == Kind::PointerUp) pointerDown_ = false;
  pending_.push_back(p);
}

void Recorder::Screen(int width, int height) {
  // The size starts at 0 by 0, and a repeated size adds no line.
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  Push({Kind::Screen, {}, Key::Count, width, height});
}
void Recorder::PointerDown(Vec2 p) { Push({Kind::PointerDown, p}); }
void Recorder::PointerMove(Vec2 p) { Push({Kind::PointerMove, p}); }
void Recorder::PointerUp(Vec2 p) { Push({Kind::PointerUp, p}); }
void Recorder::KeyDown(Key k) { Push({Kind::KeyDown, {}, k}); }
void Recorder::KeyUp(Key k) { Push({Kind::KeyUp, {}, k}); }
void Recorder::Restart() { Push({Kind::Restart}); }

std::string Recorder::ActionLine(const Pending& p) const {
  // Inputs belong to the frame about to be stepped, hence the plus one: after 241 frames they are
  // marked 242.
  std::string line = "{\"at\":" + Seconds(now_) + ",\"frame\":" + std::to_string(frames_ + 1) + ",\"do\":\"" +
                     Verb(static_cast<int>(p.kind)) + "\"";
  switch (p.kind) {
    case Kind::Screen:
      line += ",\"width\":" + std::to_string(p.width) + ",\"height\":" + std::to_string(p.height);
      break;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp: line += ",\"x\":" + FormatNumber(p.point.x) + ",\"y\":" + FormatNumber(p.point.y); break;
    case Kind::KeyDown:
    case Kind::KeyUp: line += ",\"key\":\"" + std::string(KeyName(p.key)) + "\""; break;
    case Kind::Restart: break;
  }
  return line + "}\n";
}

std::string Recorder::FramesLine() const {
  if (chunk_.empty()) return {};
  // The number of the chunk's first frame: with 120 frames recorded and 60 in the chunk, 120 - 60
  // + 1 = 61.
  std::string line = "{\"at\":" + Seconds(chunkAt_) + ",\"do\":\"frames\",\"first\":" +
                     std::to_string(frames_ - static_cast<int64_t>(chunk_.size()) + 1) + ",\"dt\":[";
  for (size_t i = 0; i < chunk_.size(); ++i) {
    if (i) line += ',';
    line += FormatNumber(chunk_[i]);
  }
  return line + "]}\n";
}

void Recorder::Frame(float dt) {
  if (stopped_ || ended_) return;
  std::string lines;
  // Must run before frames_ and now_ advance, because ActionLine stamps each input with them.
  for (const Pending& p : pending_) lines += ActionLine(p);
  pending_.clear();
  if (chunk_.empty()) chunkAt_ = now_;
  chunk_.push_back(dt);
  ++frames_;
  now_ += static_cast<double>(dt);
  if (static_cast<int>(chunk_.size()) == kFramesPerLine) {
    lines += FramesLine();
    chunk_.clear();
  }
  if (!lines.empty()) Write(lines);
}

std::string Recorder::Ending(std::string_view outcome) const {
  // Inputs given after the last frame never reached the game: the replay stops where it did.
  std::string lines = FramesLine();
  lines += "{\"at\":" + Seconds(now_) + ",\"frame\":" + std::to_string(frames_ + 1) + ",\"do\":\"quit\"";
  // The outcome is inserted unquoted, so it must already be valid JSON.
  if (!outcome.empty()) lines += ",\"outcome\":" + std::string(outcome);
  return lines + "}\n";
}

void Recorder::End(std::string_view outcome) {
  if (stopped_ || ended_) return;
  Write(Ending(outcome));
  ended_ = true;
}

void Recorder::Write(std::string_view lines) {
  if (stopped_) return;
  // A block that would pass the limit is refused whole, before the sink sees it: at 950 of 1000
  // bytes, 50 more fit and 51 do not. Stopping is final, so such a recording gets no quit line.
  if (written_ + lines.size() > maxBytes_ || !sink_(lines)) {
    stopped_ = true;
    return;
  }
  written_ += lines.size();
}

}  // namespace hs::shell
