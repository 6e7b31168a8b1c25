/*
 * Replays the raw events queued since the last frame, in arrival order, into one frame's edges and
 * held states, and maps keys to names and back. The edges last one frame, while the held flags and
 * the pointer position carry over.
 */
#include "platform/core/input.h"

namespace hs {

namespace {
constexpr std::string_view kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space",
    "Enter", "Escape", "Backspace", "Tab", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12"};
// Catches a key added without its name, but not names out of order: the table must follow the
// enum.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

std::string_view KeyName(Key key) noexcept {
  const auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) noexcept {
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  keyDown_.fill(false);
  keyUp_.fill(false);
  for (const Event& e : queue_) {
    switch (e.kind) {
      case EventKind::PointerDown:
        // Only the first press of a frame counts: that is the one the game sees.
        if (!pointerDown_) pointerPosition_ = e.position;
        pointerDown_ = true;
        pointerHeld_ = true;
        break;
      case EventKind::PointerUp:
        pointerUp_ = true;
        pointerHeld_ = false;
        if (!pointerDown_) pointerPosition_ = e.position;
        break;
      case EventKind::PointerMove:
        // After a press the position is frozen for the frame: down at (10, 10), then a move to
        // (50, 50), still reads (10, 10).
        if (!pointerDown_) pointerPosition_ = e.position;
        break;
      case EventKind::KeyDown:
        // A repeated down while the key is held makes no new edge.
        if (!keyHeld_[Index(e.key)]) keyDown_[Index(e.key)] = true;
        keyHeld_[Index(e.key)] = true;
        break;
      case EventKind::KeyUp:
        keyUp_[Index(e.key)] = true;
        keyHeld_[Index(e.key)] = false;
        break;
    }
  }
  queue_.clear();
}

}  // namespace hs
