// script_player.h: plays an input script into an engine, frame by frame.
//
// Before each frame the player releases the taps and keys of the frame before, then applies every
// action whose time (or frame number) has come, in script order. With a trace the actions are
// traced as `input` events before their effects, and a click or tapObject that finds nothing as
// `inputMissed`. The headless program, the desktop's scripted runs and replays all play through it.
#pragma once

#include <vector>

#include "app/sim/script.h"
#include "platform/core/engine.h"

namespace hs::sim {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

  // Before the frame that starts at `now` real seconds and will be frame number `frame` (1-based).
  void Feed(Engine& engine, double now, int64_t frame);
  [[nodiscard]] bool Done() const noexcept { return next_ >= actions_.size(); }

 private:
  [[nodiscard]] bool Due(const ScriptAction& a, double now, int64_t frame) const noexcept {
    return a.frame > 0 ? a.frame <= frame : a.at <= now + 1e-9;
  }
  void Apply(Engine& engine, const ScriptAction& a);
  void Tap(Engine& engine, Vec2 p);

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<Key> keysToRelease_;
  bool pointerHeld_ = false;
  Vec2 pointerAt_{};
};

}  // namespace hs::sim
