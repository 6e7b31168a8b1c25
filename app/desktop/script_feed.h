// script_feed.h: plays an input script into an engine, frame by frame, as the headless program does.
#pragma once

#include <vector>

#include "app/sim/script.h"
#include "platform/core/engine.h"

namespace hs::desktop {

class ScriptFeed {
 public:
  explicit ScriptFeed(std::vector<sim::ScriptAction> actions) : actions_(std::move(actions)) {}

  // Before the frame that starts at `now` real seconds: releases last frame's taps and keys, then
  // applies every action whose time has come.
  void Feed(Engine& engine, double now);
  [[nodiscard]] bool done() const noexcept { return next_ >= actions_.size(); }

 private:
  void Tap(Engine& engine, Vec2 p);

  std::vector<sim::ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<Key> keysToRelease_;
  bool pointerHeld_ = false;
  Vec2 pointerAt_{};
};

}  // namespace hs::desktop
