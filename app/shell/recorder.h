// recorder.h: records a game as it is played, in the headless program's script format.
//
// A recording is a script that replays the game exactly: its first lines give the random seed and
// the save the game started from; then every input the engine was given, each on a line with the
// number of the frame it went into; the real time of every frame (60 to a `frames` line); and last
// a quit line with the outcome the game reached (outcome.h), which the replay checks:
//   # Hoop Siege replay, recorded by hoopsiege 0.1.0 (desktop)
//   {"at":0,"do":"seed","seed":1234}
//   {"at":0,"do":"save","store":{"FirstAttemp":1,"level":3}}
//   {"at":0,"frame":1,"do":"screen","width":540,"height":960}
//   {"at":4.0167,"frame":242,"do":"pointerDown","x":270,"y":880}
//   {"at":0,"do":"frames","first":1,"dt":[0.0167,0.0166,...]}
//   {"at":61.2,"frame":3671,"do":"quit","outcome":{...}}
// Pointer moves are kept only while the pointer is down (the game reads the pointer only where it
// goes down and up), and only the last one of a frame.
//
// The recorder writes through a sink, a file for the desktop or memory for the browser; each frames
// line goes out as soon as it is full, so a game that crashes leaves its recording up to the last
// second. A sink that fails stops the recording; so does one that has taken `maxBytes`.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/math/math.h"
#include "platform/store/kv_store.h"

namespace hs::shell {

class Recorder {
 public:
  // Takes whole lines (each ending in '\n'); false when the write failed.
  using Sink = std::function<bool(std::string_view lines)>;
  static constexpr int kFramesPerLine = 60;

  explicit Recorder(Sink sink, size_t maxBytes = SIZE_MAX) : sink_(std::move(sink)), maxBytes_(maxBytes) {}

  // The first lines: what recorded it, the seed, and the store as the game is about to open it.
  void Begin(std::string_view recordedBy, uint64_t seed, const KeyValueStore& store);

  // Inputs for the next frame, in the order the engine is given them.
  void Screen(int width, int height);
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  void KeyDown(Key k);
  void KeyUp(Key k);
  void Restart();

  // The next frame is stepped with `dt` real seconds: its inputs and its time go into the recording.
  void Frame(float dt);

  // What End would write now, without ending: the frame times not yet written and the quit line.
  [[nodiscard]] std::string Ending(std::string_view outcome) const;
  void End(std::string_view outcome);

  [[nodiscard]] int64_t frames() const noexcept { return frames_; }
  [[nodiscard]] bool stopped() const noexcept { return stopped_; }
  [[nodiscard]] bool ended() const noexcept { return ended_; }

 private:
  enum class Kind : uint8_t { Screen, PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Restart };
  struct Pending {
    Kind kind;
    Vec2 point{};
    Key key = Key::Count;
    int width = 0, height = 0;
  };
  void Push(Pending p);
  void Write(std::string_view lines);
  [[nodiscard]] std::string FramesLine() const;
  [[nodiscard]] std::string ActionLine(const Pending& p) const;

  Sink sink_;
  size_t maxBytes_;
  size_t written_ = 0;
  bool stopped_ = false, ended_ = false;
  std::vector<Pending> pending_;
  bool pointerDown_ = false;
  int screenWidth_ = 0, screenHeight_ = 0;
  int64_t frames_ = 0;    // frames recorded
  double now_ = 0;        // real time at the start of the next frame
  std::vector<float> chunk_;  // frame times not yet written
  double chunkAt_ = 0;
};

}  // namespace hs::shell
