// script.h: the headless program's input script.
//
// One JSON object per line: {"at": SECONDS, "do": ACTION, ...}. `at` is real seconds since launch;
// lines may come in any order and run in time order (lines with the same time in file order).
// Blank lines and lines starting with '#' or "//" are skipped. Actions:
//   {"do":"tap","x":540,"y":960}         a touch at a screen pixel (1080 x 1920, top-left origin)
//   {"do":"key","key":"N"}               a key press (down this frame, up the next)
//   {"do":"click","button":"StartButton"} a click on a UI button by its stable name
//   {"do":"tapObject","kind":"coin"}     a tap at the screen position of the nearest coin or barrel
//   {"do":"quit"}                        the application quits
// A bad line gives one message naming the line number and the field.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/input.h"
#include "platform/math/math.h"

namespace hs::sim {

struct ScriptAction {
  enum class Kind { Tap, Key, Click, TapObject, Quit };
  double at = 0;
  Kind kind = Kind::Tap;
  Vec2 point{};
  Key key = Key::Count;
  std::string name;  // button name or object kind
  int line = 0;
};

struct ScriptError {
  std::string message;
};

// Parses the whole script; `source` names it in messages ("play.jsonl" or "stdin").
[[nodiscard]] std::variant<std::vector<ScriptAction>, ScriptError> ParseScript(std::string_view text,
                                                                             std::string_view source);

}  // namespace hs::sim
