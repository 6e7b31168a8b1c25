#include "game/hud/tap_tap_manager.h"

#include "game/hud/ui_manager.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

void TapTapManager::Update() {
  if (engine().input().GetPointerDown()) TapCheck();
}

void TapTapManager::TapCheck() {
  if (UIManager::Instance(engine())->isGameStop) return;
  const float now = static_cast<float>(engine().clock().time());
  currentTapTime_ = now;
  if (now - previousTapTime_ < kQuickTap) {
    SpeedUp();
  } else {
    IsTimeFast = false;
    engine().clock().SetTimeScale(1);
  }
  previousTapTime_ = currentTapTime_;
}

void TapTapManager::SpeedUp() {
  TweenSystem& tweens = engine().tweens();
  const uint64_t self = transform().objectId().Key();
  tweens.Kill(self);  // cancels the end of fast time that an earlier tap scheduled
  engine().clock().SetTimeScale(kFastScale);
  IsTimeFast = true;
  DelayedCall(*this, kFastHold, [this] {
    if (UIManager::Instance(engine())->isGameStop) return;
    engine().clock().SetTimeScale(1);
    IsTimeFast = false;
  }).SetTarget(self);
}

void Chronometer::Update() {
  const float dt = engine().clock().deltaTime();
  const bool fast = TapTapManager::Instance(engine())->IsTimeFast;
  if (Transform* hand = stick.Get()) hand->Rotate({0, 0, dt * speed * (fast ? 5.5f : 1.0f)});
  if (fast != isFast_) {
    isFast_ = fast;
    const float s = fast ? 1.1f : 1.0f;
    DoScale(transform(), Vec3{s, s, s}, 0.05f).SetEase(Ease::Linear);
  }
}

}  // namespace hs::game
