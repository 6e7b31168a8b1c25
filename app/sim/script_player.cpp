#include "app/sim/script_player.h"

#include "game/enemies/enemy_developer_keys.h"
#include "game/scenes/game_setup.h"
#include "game/views/field_query.h"
#include "game/views/front_end_view.h"

namespace hs::sim {

namespace {

void TracePoint(Trace& trace, const char* verb, Vec2 p) {
  if (trace.enabled()) trace.Emit("input", {{"do", verb}, {"x", p.x}, {"y", p.y}});
}

void TraceKey(Trace& trace, const char* verb, Key k) {
  if (trace.enabled()) trace.Emit("input", {{"do", verb}, {"key", KeyName(k)}});
}

}  // namespace

void ScriptPlayer::Feed(Engine& engine, double now, int64_t frame) {
  for (Key k : keysToRelease_) engine.input().QueueKey(k, false);
  keysToRelease_.clear();
  if (pointerHeld_) {
    engine.input().QueuePointerUp(pointerAt_);
    pointerHeld_ = false;
  }
  while (next_ < actions_.size() && Due(actions_[next_], now, frame)) Apply(engine, actions_[next_++]);
}

void ScriptPlayer::Tap(Engine& engine, Vec2 p) {
  engine.input().QueuePointerDown(p);
  pointerHeld_ = true;  // released on the next frame, like a quick touch
  pointerAt_ = p;
}

void ScriptPlayer::Apply(Engine& engine, const ScriptAction& a) {
  Trace& trace = engine.trace();
  Input& input = engine.input();
  using K = ScriptAction::Kind;
  switch (a.kind) {
    case K::Tap:
      TracePoint(trace, "tap", a.point);
      Tap(engine, a.point);
      break;
    case K::Key:
      TraceKey(trace, "key", a.key);
      input.QueueKey(a.key, true);
      keysToRelease_.push_back(a.key);
      break;
    case K::PointerDown:
      TracePoint(trace, "pointerDown", a.point);
      input.QueuePointerDown(a.point);
      break;
    case K::PointerMove:
      TracePoint(trace, "pointerMove", a.point);
      input.QueuePointerMove(a.point);
      break;
    case K::PointerUp:
      TracePoint(trace, "pointerUp", a.point);
      input.QueuePointerUp(a.point);
      break;
    case K::KeyDown:
      TraceKey(trace, "keyDown", a.key);
      input.QueueKey(a.key, true);
      break;
    case K::KeyUp:
      TraceKey(trace, "keyUp", a.key);
      input.QueueKey(a.key, false);
      break;
    case K::Click:
      // The action is traced before its effects, so a trace reads in cause-and-effect order.
      if (trace.enabled()) trace.Emit("input", {{"do", "click"}, {"button", a.name}});
      if (!game::ClickButton(engine, a.name) && trace.enabled())
        trace.Emit("inputMissed", {{"do", "click"}, {"button", a.name}});
      break;
    case K::TapObject: {
      const std::optional<Vec2> at = game::ScreenPositionOfNearest(engine, a.name);
      if (trace.enabled()) {
        if (at) trace.Emit("input", {{"do", "tapObject"}, {"kind", a.name}, {"x", at->x}, {"y", at->y}});
        else trace.Emit("inputMissed", {{"do", "tapObject"}, {"kind", a.name}});
      }
      if (at) Tap(engine, *at);
      break;
    }
    case K::Ball:
      if (trace.enabled())
        trace.Emit("input", {{"do", "ball"}, {"damage", a.damage}, {"bomb", a.bomb}, {"fire", a.fire}, {"ricochet", a.ricochet}});
      if (!game::EnemyDeveloperKeys::ThrowAtFirst(engine, a.damage, a.bomb, a.fire, a.ricochet) && trace.enabled())
        trace.Emit("inputMissed", {{"do", "ball"}});
      break;
    case K::Restart:
      if (trace.enabled()) trace.Emit("input", {{"do", "restart"}});
      if (!game::RestartCurrentLevel(engine) && trace.enabled()) trace.Emit("inputMissed", {{"do", "restart"}});
      break;
    case K::Screen:
      if (trace.enabled()) trace.Emit("input", {{"do", "screen"}, {"width", a.width}, {"height", a.height}});
      input.SetScreenSize(a.width, a.height);
      break;
    case K::Quit:
      if (trace.enabled()) trace.Emit("input", {{"do", "quit"}});
      engine.Quit();
      break;
    case K::Seed:
    case K::Save:
    case K::Frames: break;  // set-up lines act before the run (TakeReplaySetup)
  }
}

}  // namespace hs::sim
