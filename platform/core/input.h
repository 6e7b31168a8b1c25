// input.h: what the player did during this frame.
//
// A front end (the window, the browser page) or an input script queues raw events as they arrive;
// the frame function calls BeginFrame() once at its start, which turns the queue into this frame's
// state. The game asks only edge questions ("did the primary pointer go down this frame", "did N go
// down this frame") plus where the pointer is, so nothing depends on how often the front end polls.
// Screen positions are pixels with the origin at the top left of the screen and y growing downwards,
// as on touch screens and in the browser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace hs {

enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// "N", "Space", "F11" ... for scripts and traces.
[[nodiscard]] std::string_view KeyName(Key key) noexcept;
[[nodiscard]] std::optional<Key> KeyFromName(std::string_view name) noexcept;

class Input {
 public:
  // --- fed by a front end or a script ---------------------------------------------------------
  void QueuePointerDown(Vec2 screen) { queue_.push_back({EventKind::PointerDown, screen, Key::Count}); }
  void QueuePointerUp(Vec2 screen) { queue_.push_back({EventKind::PointerUp, screen, Key::Count}); }
  void QueuePointerMove(Vec2 screen) { queue_.push_back({EventKind::PointerMove, screen, Key::Count}); }
  void QueueKey(Key key, bool down) {
    queue_.push_back({down ? EventKind::KeyDown : EventKind::KeyUp, {}, key});
  }
  void SetScreenSize(int width, int height) noexcept {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
  }

  // Turns the queued events into this frame's state. Called once per frame, first.
  void BeginFrame();

  // --- read by the game -------------------------------------------------------------------------
  // The primary pointer (mouse button 0 or the first touch) went down during this frame.
  [[nodiscard]] bool GetPointerDown() const noexcept { return pointerDown_; }
  [[nodiscard]] bool GetPointerUp() const noexcept { return pointerUp_; }
  [[nodiscard]] bool GetPointer() const noexcept { return pointerHeld_; }
  // Where the primary pointer went down this frame, or where it last was.
  [[nodiscard]] Vec2 pointerPosition() const noexcept { return pointerPosition_; }
  [[nodiscard]] bool GetKeyDown(Key key) const noexcept { return keyDown_[Index(key)]; }
  [[nodiscard]] bool GetKeyUp(Key key) const noexcept { return keyUp_[Index(key)]; }
  [[nodiscard]] int screenWidth() const noexcept { return screenWidth_; }
  [[nodiscard]] int screenHeight() const noexcept { return screenHeight_; }

 private:
  enum class EventKind : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    Vec2 position;
    Key key;
  };
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  static constexpr size_t Index(Key key) noexcept {
    return static_cast<size_t>(key) < kKeys ? static_cast<size_t>(key) : 0;
  }

  std::vector<Event> queue_;
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  Vec2 pointerPosition_{};
  std::array<bool, kKeys> keyDown_{}, keyUp_{}, keyHeld_{};
  int screenWidth_ = 1080, screenHeight_ = 1920;
};

}  // namespace hs
