// returning_ball_enemies.h: the dodgeball player and the football player, the two full kinds.
//
// A ball flies straight into the enemy's hit point in its flight time (the hit point's position at
// the moment of the throw: the enemy walks on meanwhile) and bounces back off it by physics. The
// ball deals its full damage; a fire ball also sets the enemy burning; a bomb ball deals nothing
// itself but makes the bomb explosion at the hit point, whose blast does the damage. A ball still
// flying to an enemy that has died since plays the sound, shows its number, lowers the health
// further and bounces, with no hit effect and no second death.
//
// Set up as a ranger, the enemy stops once it is 25 or 26 (drawn before its first frame) short of
// the wall along z and throws balls at it from there instead of walking up to it. Its animations
// may pause the walk (MoveStop) and resume it (MoveStart), which leave `canMove` alone.
//
// At death: "Die" fires, the kill is counted, the enemy leaves the registry at once, a coin appears
// 4 units above it, and 3.5 s later the enemy is removed.
//
// The two kinds behave the same; they are separate classes for their own templates and machines.
#pragma once

#include "game/enemies/enemy.h"

namespace hs::game {

class ReturningBallEnemy : public Enemy {
 public:
  static constexpr float kRemoveSeconds = 3.5f;
  static constexpr float kCoinHeight = 4;
  static constexpr float kRestSeconds = 1;      // the ball's rest after the hit
  static constexpr float kShrinkSeconds = 0.2f;
  static constexpr float kBallRemoveSeconds = 1;  // after it has shrunk

  float force = 0;                 // the push that bounces a ball off the enemy
  Ref<ParticleSystem> hitPart;     // the hit effect
  TemplateRef bombPart;            // the explosion a bomb ball makes; carries a BombBallExplosion

  [[nodiscard]] float tempMove() const noexcept { return tempMove_; }
  [[nodiscard]] bool returnIt() const noexcept { return returnIt_; }
  [[nodiscard]] float distance() const noexcept { return distance_; }

  void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) override;
  void Die() override;
  void ShootAnim() override { Enemy::ShootAnim(); }
  // Called by the animations: pause and resume the walk.
  void MoveStop() { moveSpeed = 0; }
  void MoveStart() { moveSpeed = tempMove_; }

  void OnStart() override;
  void Update() override;
  bool OnMessage(std::string_view name) override;

 protected:
  void FreezeTime(bool /*enable*/) override {}

 private:
  void BallHit(const Ref<Transform>& ball, float damage, bool isBomb, bool isFire);
  void BallLastAnim(const Ref<Transform>& ball, bool isBomb, float damage);

  float tempMove_ = 0;
  Ref<Transform> wall_;
  bool returnIt_ = false;
  float distance_ = 0;
};

class DodgeBallEnemy final : public ReturningBallEnemy {
 public:
  [[nodiscard]] std::string_view KindName() const noexcept override { return "DodgeBallEnemy"; }
};

class NFLEnemy final : public ReturningBallEnemy {
 public:
  [[nodiscard]] std::string_view KindName() const noexcept override { return "NFLEnemy"; }
};

// Shared by the kinds that bounce or drop balls: the ball's physics shape and body, and one push.
void PushBall(Transform& ball, Vec3 force);
// The bomb explosion of `bombPart` at `at`, dealing `damage`.
void MakeBombExplosion(Engine& engine, const TemplateRef& bombPart, Vec3 at, float damage);
// Whether the ball flies on to a second enemy (it is then neither bounced nor dropped).
[[nodiscard]] bool IsRicochet(const Transform& ball);
// Starts the burning effect on the enemy's flames, if it has them.
void StartBurning(Enemy& enemy);

}  // namespace hs::game
