// script_player.h: plays an input script into an engine, frame by frame.
//
// Before each frame the player releases the taps and keys of the frame before (a scripted touch is
// a quick one: down in one frame, up in the next) and applies every action whose time has come.
// With the engine's trace on, each action is traced before its effects ("input", or "inputMissed"
// for a click or a tap that found nothing), so a trace reads in cause-and-effect order. The
// headless program, the desktop's scripted runs and the benchmarks share it.
#pragma once

#include <vector>

#include "app/sim/script.h"
#include "platform/core/engine.h"

namespace hs::sim {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

  // Before the frame that starts at `now` real seconds since launch.
  void Feed(Engine& engine, double now);
  [[nodiscard]] bool Done() const noexcept { return next_ >= actions_.size(); }

 private:
  void Tap(Engine& engine, Vec2 p);
  void Apply(Engine& engine, const ScriptAction& a);

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<Key> keysToRelease_;
  bool pointerHeld_ = false;
  Vec2 pointerAt_{};
};

}  // namespace hs::sim
