// wake_policy.h: when the browser build keeps the screen awake.
//
// The game asks for a screen sleep time-out (the engine clock's sleepTimeout: the screen may dim
// after that many seconds without a touch; -1 never). A page cannot set the time-out, but it can
// hold a screen wake lock, so it holds one while the game is being played and the player has
// touched it within the time-out: not in the menu, not while paused, not while the page is hidden.
#pragma once

namespace hs::shell {

struct WakeInputs {
  bool playing = false;   // the level is in play
  bool paused = false;    // the pause overlay is up
  bool visible = true;    // the page is shown
  double secondsSinceInput = 0;
  int sleepTimeout = -1;  // seconds; -1: never dims
};

[[nodiscard]] constexpr bool WantScreenAwake(const WakeInputs& in) noexcept {
  if (!in.playing || in.paused || !in.visible) return false;
  return in.sleepTimeout < 0 || in.secondsSinceInput < static_cast<double>(in.sleepTimeout);
}

}  // namespace hs::shell
