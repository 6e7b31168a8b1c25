// pota_enemy.h: the enemy that carries a basketball hoop.
//
// Its hit point is the hoop: a ball jumps into it (height 4, in its flight time; the jump is local
// to the hoop, so it lands in it however the enemy walks), the basket sound plays, and the ball
// drops out to the floor. It takes the ball's full damage and shows its health as a number over
// its head (`healthTextNew`: written before its first frame and at every ball hit; area damage
// lowers the health without rewriting it). It burns under fire balls and explodes under bomb balls
// like the returning-ball kinds, and never throws.
//
// Its death swaps the model for a second one (no animation trigger), hides the number, drops a
// coin 4 units above it and, when a ball killed it, an XP pickup where it stands; it leaves the
// registry at once and is removed 3.5 s later.
//
// The health number is a Label on a child object "HealthCanvas/HealthText" whose Canvas sits on a
// child of the enemy, so it rides along above the head: a world-anchored canvas (scaled 0.01: one
// canvas unit is a hundredth of a world unit) for the renderer to draw facing the camera.
#pragma once

#include "game/enemies/enemy.h"

namespace hs::game {

class PotaEnemy final : public Enemy {
 public:
  static constexpr float kJumpPower = 4;
  static constexpr float kRestSeconds = 1;
  static constexpr float kShrinkSeconds = 0.2f;
  static constexpr float kBallRemoveSeconds = 1;
  static constexpr float kFloorY = 0.15f;
  static constexpr float kDropSeconds = 1;
  static constexpr float kRemoveSeconds = 3.5f;
  static constexpr float kCoinHeight = 4;

  Ref<ParticleSystem> hitPart;  // the hit effect
  TemplateRef bombPart;         // the explosion a bomb ball makes

  [[nodiscard]] std::string_view KindName() const noexcept override { return "PotaEnemy"; }

  void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) override;
  void Die() override;

  void OnStart() override;

 protected:
  void FreezeTime(bool /*enable*/) override {}

 private:
  void BallHit(const Ref<Transform>& ball, float damage, bool isBomb, bool isFire);
  void BallLastAnim(const Ref<Transform>& ball, bool isBomb, float damage);
  void WriteHealth();

  Ref<Transform> wall_;
};

}  // namespace hs::game
