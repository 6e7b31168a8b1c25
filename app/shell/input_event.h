// input_event.h: one input of the player, whatever device it came from, as a front end hands it on.
//
// Each front end translates its native events (GLFW's callbacks on the desktop, html5.h's in the
// browser) into InputEvents and hands them to its GameSession, which gives them to
// Shell::Handle: the shell takes what is its own (its buttons, Escape and P, M, focus lost) and
// passes the rest to the game, unless the game is paused. What is native stays in the front end:
// which mouse button or finger is the pointer, the window's own keys (F3, F11, F12), the page's
// turn-upright cover.
//
// A new input device (keyboard focus navigation, a gamepad, on the desktop and in the browser)
// plugs in here once: a kind for what it means to the game (move the focus, press the focused
// button, back), its translation in each front end's event code, and its route in Shell::Handle.
// Nothing between the two needs to change.
#pragma once

#include <cstdint>

#include "platform/core/input.h"
#include "platform/math/math.h"

namespace hs::shell {

struct InputEvent {
  enum class Kind : uint8_t {
    PointerDown,  // the pointer (the mouse's left button, the first finger) goes down at `position`
    PointerMove,
    PointerUp,
    KeyDown,      // `key` goes down; a key held down and repeating is not sent again
    KeyUp,
    FocusLost,    // the window lost focus or was minimised; the page was hidden or covered
  };
  Vec2 position{};        // pointer kinds: a pixel of the game's screen (top-left origin)
  Kind kind = Kind::PointerMove;
  Key key = Key::Count;   // key kinds

  [[nodiscard]] static InputEvent Pointer(Kind kind, Vec2 position) noexcept { return {position, kind, Key::Count}; }
  [[nodiscard]] static InputEvent KeyEvent(Key key, bool down) noexcept {
    return {{}, down ? Kind::KeyDown : Kind::KeyUp, key};
  }
  [[nodiscard]] static InputEvent Focus() noexcept { return {{}, Kind::FocusLost, Key::Count}; }
};

}  // namespace hs::shell
