/*
 * Replays timed actions as engine input: each call to Feed first queues the releases for what the
 * previous call pressed, then applies the actions now due, in list order.
 */
#include "app/desktop/script_feed.h"

#include "game/enemies/enemy_developer_keys.h"
#include "game/scenes/game_setup.h"

namespace hs::desktop {

void ScriptFeed::Tap(Engine& engine, Vec2 p) {
  engine.input().QueuePointerDown(p);
  pointerHeld_ = true;  // lifted on the next frame, a quick touch
  pointerAt_ = p;
}

void ScriptFeed::Feed(Engine& engine, double now) {
  for (Key k : keysToRelease_) engine.input().QueueKey(k, false);
  keysToRelease_.clear();
  if (pointerHeld_) {
    engine.input().QueuePointerUp(pointerAt_);
    pointerHeld_ = false;
  }
  // The small tolerance lets an action fire on its frame when now falls a rounding error short of
  // its time. Actions must be sorted by time, since a later one at the front holds back those
  // behind it.
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) {
    const sim::ScriptAction& a = actions_[next_++];
    switch (a.kind) {
      case sim::ScriptAction::Kind::Tap: Tap(engine, a.point); break;
      case sim::ScriptAction::Kind::Key:
        engine.input().QueueKey(a.key, true);
        keysToRelease_.push_back(a.key);
        break;
      case sim::ScriptAction::Kind::Click: game::ClickButton(engine, a.name); break;
      case sim::ScriptAction::Kind::TapObject:
        // With no position found, the action is used up without a tap.
        if (auto at = game::ScreenPositionOfNearest(engine, a.name)) Tap(engine, *at);
        break;
      case sim::ScriptAction::Kind::Ball:
        (void)game::EnemyDeveloperKeys::ThrowAtFirst(a.damage, a.bomb, a.fire, a.ricochet);
        break;
      case sim::ScriptAction::Kind::Quit: engine.Quit(); break;
    }
  }
}

}  // namespace hs::desktop
