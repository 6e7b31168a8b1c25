#include "app/sim/script_player.h"

#include "game/scenes/game_setup.h"

namespace hs::sim {

void ScriptPlayer::Feed(Engine& engine, double now) {
  for (Key k : keysToRelease_) engine.input().QueueKey(k, false);
  keysToRelease_.clear();
  if (pointerHeld_) {
    engine.input().QueuePointerUp(pointerAt_);
    pointerHeld_ = false;
  }
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) Apply(engine, actions_[next_++]);
}

void ScriptPlayer::Tap(Engine& engine, Vec2 p) {
  engine.input().QueuePointerDown(p);
  pointerHeld_ = true;  // released on the next frame, like a quick touch
  pointerAt_ = p;
}

void ScriptPlayer::Apply(Engine& engine, const ScriptAction& a) {
  Trace& trace = engine.trace();
  switch (a.kind) {
    case ScriptAction::Kind::Tap:
      if (trace.enabled()) trace.Emit("input", {{"do", "tap"}, {"x", a.point.x}, {"y", a.point.y}});
      Tap(engine, a.point);
      break;
    case ScriptAction::Kind::Key:
      if (trace.enabled()) trace.Emit("input", {{"do", "key"}, {"key", KeyName(a.key)}});
      engine.input().QueueKey(a.key, true);
      keysToRelease_.push_back(a.key);
      break;
    case ScriptAction::Kind::Click:
      if (trace.enabled()) trace.Emit("input", {{"do", "click"}, {"button", a.name}});
      if (!game::ClickButton(engine, a.name) && trace.enabled())
        trace.Emit("inputMissed", {{"do", "click"}, {"button", a.name}});
      break;
    case ScriptAction::Kind::TapObject: {
      const std::optional<Vec2> at = game::ScreenPositionOfNearest(engine, a.name);
      if (trace.enabled()) {
        if (at) trace.Emit("input", {{"do", "tapObject"}, {"kind", a.name}, {"x", at->x}, {"y", at->y}});
        else trace.Emit("inputMissed", {{"do", "tapObject"}, {"kind", a.name}});
      }
      if (at) Tap(engine, *at);
      break;
    }
    case ScriptAction::Kind::Quit:
      if (trace.enabled()) trace.Emit("input", {{"do", "quit"}});
      engine.Quit();
      break;
  }
}

}  // namespace hs::sim
