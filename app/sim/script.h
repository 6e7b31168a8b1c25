// script.h: the headless program's input script, which is also the format of a recorded game.
//
// One JSON object per line: {"at": SECONDS, "do": ACTION, ...}. `at` is real seconds since launch;
// lines may come in any order and run in time order (lines with the same time in file order).
// Blank lines and lines starting with '#' or "//" are skipped. Actions:
//   {"do":"tap","x":540,"y":960}         a touch at a screen pixel (top-left origin), up the next frame
//   {"do":"key","key":"N"}               a key press (down this frame, up the next)
//   {"do":"click","button":"StartButton"} a click on a UI button by its stable name
//   {"do":"tapObject","kind":"coin"}     a tap at the screen position of the nearest coin or barrel
//   {"do":"ball","damage":25,"bomb":false,"fire":true,"ricochet":false}
//                                        a ball of that damage handed to the first enemy of the
//                                        registry (the flags may be left out: false)
//   {"do":"pointerDown","x":..,"y":..}   the pointer goes down (pointerMove, pointerUp likewise); no
//                                        automatic release: what a recorded finger did, event by event
//   {"do":"keyDown","key":"N"}           a key goes down (keyUp: comes up)
//   {"do":"restart"}                     the level is restarted, as the pause overlay's Restart does
//   {"do":"screen","width":540,"height":960}  the screen's size in pixels from then on (1080 x 1920
//                                        before any); x and y of later lines are pixels of it
//   {"do":"quit"}                        the application quits; a recording's last line carries
//                                        "outcome", the state its game ended in, which a replay checks
// Any action may carry "frame": N (1-based) and then runs before frame N instead of at its time:
// recorded games place their lines so, since a window's frames are not of equal length.
//
// Three lines set up a run rather than act in it (a recording starts with them):
//   {"at":0,"do":"seed","seed":N}                 the random source's seed
//   {"at":0,"do":"save","store":{"level":2,"Money":12.5}}  the save the run starts from
//   {"at":0,"do":"frames","first":1,"dt":[0.0166,0.0171,...]}  the real seconds of frames first,
//                                        first + 1, ...; frames lines follow one another without gaps,
//                                        and the run ends with the last frame they give
// A bad line gives one message naming the line number and the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/input.h"
#include "platform/math/math.h"
#include "platform/store/store_value.h"

namespace hs::sim {

struct ScriptAction {
  enum class Kind {
    Tap, Key, Click, TapObject, Ball, Quit,
    PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Restart, Screen,
    Seed, Save, Frames,  // set-up lines, taken out by TakeReplaySetup
  };
  double at = 0;
  int64_t frame = 0;  // 0: at its time; else before this frame (1-based)
  Kind kind = Kind::Tap;
  Vec2 point{};
  Key key = Key::Count;
  std::string name;     // button name or object kind
  float damage = 0;           // ball
  bool bomb = false, fire = false, ricochet = false;
  int width = 0, height = 0;  // screen
  uint64_t seed = 0;
  StoreMap store;             // save
  int64_t firstFrame = 0;     // frames
  std::vector<float> frameTimes;
  std::string outcome;        // quit: the recorded outcome as JSON text, or empty
  int line = 0;
};

struct ScriptError {
  std::string message;
};

// Scripts longer than this are refused before they are parsed (the longest shipped is under 1 MB).
inline constexpr std::size_t kMaxScriptBytes = 64u << 20;

// The text of a script file, or of standard input for "-". A folder, a read error or a text longer
// than kMaxScriptBytes gives one message naming the file and the reason.
[[nodiscard]] std::variant<std::string, ScriptError> ReadScriptText(const std::string& name);

// Parses the whole script; `source` names it in messages ("play.jsonl" or "stdin").
[[nodiscard]] std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(std::string_view text,
                                                                             std::string_view source);

// What the set-up lines of a script ask for.
struct ReplaySetup {
  std::optional<uint64_t> seed;
  std::optional<StoreMap> save;
  std::vector<float> frameTimes;  // frame 1 first; empty: the run picks its own frame time
  std::string outcome;            // from the quit line, or empty
  [[nodiscard]] bool HasFrames() const noexcept { return !frameTimes.empty(); }
  // A recorded game: the recorder starts every recording with its seed and gives its frame times.
  // Its replay is checked against `outcome`, which a recording cut short (no quit line) lacks. A
  // save line alone is a hand-written script's starting point, not a recording.
  [[nodiscard]] bool IsRecording() const noexcept { return seed || HasFrames(); }
};

// Takes the set-up lines out of `actions` (which keeps only what acts during the run) and checks
// them: one seed and one save at most, frames lines without gaps or overlaps, starting at frame 1.
[[nodiscard]] std::variant<ReplaySetup, ScriptError> TakeReplaySetup(std::vector<ScriptAction>& actions,
                                                                  std::string_view source);

// A script file as a run plays it: what acts during the run, and what its set-up lines ask for.
struct LoadedScript {
  std::vector<ScriptAction> actions;
  ReplaySetup replay;
};

// Reads the script `name` ("-": standard input, named "stdin" in messages), parses it and takes its
// set-up lines out: every program that plays a script loads it so. The one message says why it
// cannot be read (ReadScriptText) or, after "bad script: ", what is wrong in it.
[[nodiscard]] std::variant<LoadedScript, ScriptError> LoadScript(const std::string& name);

}  // namespace hs::sim
