// basket_player.h: the shooter characters.
//
// A shooter turns every frame towards the enemy nearest the wall within its reach and tells its
// skill bar whether it has one. It never decides by itself when to shoot: its bar raises the shot
// event of its ball kind once its period has run down and an enemy is in reach, and the character
// answers by spawning one, two or three balls in its hand and playing its throw. At the release the
// balls leave the hand, each with a larger speed factor than the one before (1.4, 1.7, 2.0), so
// the last ball of a shot lands first.
//
// Two kinds share all of that (BasketShooter) and differ in a few points:
//   BasketPlayer   plays its throw on a state machine (trigger "Shoot") whose release event calls
//                  ShootAnim; reach 50; kind bonus 0 / 10 / 40 (normal / fire / bomb).
//   BasketPlayer2  plays legacy clips ("Shoot", back to "Idle" after 0.8 s) and releases its own
//                  balls 0.4 s after the shot; it turns its left side to the enemy and stays
//                  upright; reach 45; kind bonus 0 / 1 / 5; balls spawn at twice their size.
#pragma once

#include <vector>

#include "game/core/player.h"

namespace hs {
class Animator;
class ClipPlayer;
}  // namespace hs

namespace hs::game {

class Ball;
class Enemy;
class SkillBar;

class BasketShooter : public Player {
 public:
  // The speed factor of the ball at position `i` of the hand at the release.
  [[nodiscard]] static float SpeedFactor(size_t i) noexcept;

  Ref<ClipPlayer> anim;   // the legacy clip player (BasketPlayer2 drives it)
  Ref<Animator> anim2;    // the state machine (BasketPlayer drives it)
  Ref<Transform> spawnPoint;  // the hand: balls are made as its children at its origin
  std::vector<TemplateRef> ballPrefab;  // by BallType: normal, fire, bomb
  float ballDamage = 0;
  float rotationSpeed = 0;  // the fraction of the way to the target turned per second

  // Answers a shot event: throws the current pattern if a target is chosen.
  void ShootBall();
  // The release: every ball in the hand goes on its way.
  void ShootAnim();
  void Damage(float damage) override;
  void DamageSkillUpgrade(float damage) override { ballDamage += damage; }

  [[nodiscard]] Enemy* currentEnemy() const noexcept { return currentEnemy_.Get(); }
  [[nodiscard]] size_t ballsInHand() const noexcept { return currentBall_.size(); }
  [[nodiscard]] SkillBar* currentBar() const noexcept { return currentBar_.Get(); }
  // How far ahead (enemy z minus character z) an enemy must stand, strictly, to be in reach.
  [[nodiscard]] virtual float Reach() const noexcept = 0;

  // Appearance and hook-up, each time the character is shown.
  void OnEnable() override;
  // Targeting.
  void Update() override;
  // The release as an animation event.
  bool OnMessage(std::string_view name) override;

 protected:
  // The damage added on top of the upgrade when the character is shown, by ball kind.
  [[nodiscard]] virtual float KindBonus(BallType type) const noexcept = 0;
  // The rotation the character turns towards, for an enemy along `toEnemy`.
  [[nodiscard]] virtual Quat TargetRotation(Vec3 toEnemy) const noexcept = 0;
  // The throw: the animation that follows a shot.
  virtual void PlayThrow() = 0;
  // A ball has just been made in the hand.
  virtual void AfterSpawn(Ball& /*ball*/) {}

 private:
  void Shoot(int ballIndex);
  void NormalShoot(const TemplateRef& tpl);
  void DoubleShoot(const TemplateRef& tpl);
  void TripleShot(const TemplateRef& tpl);
  void SpawnAndThrow(const TemplateRef& tpl, int count);
  Ball* SpawnBall(const TemplateRef& tpl);

  Ref<Enemy> currentEnemy_;
  std::vector<Ref<Ball>> currentBall_;
  Ref<SkillBar> currentBar_;
};

class BasketPlayer final : public BasketShooter {
 public:
  static constexpr float kReach = 50;
  [[nodiscard]] float Reach() const noexcept override { return kReach; }

 protected:
  [[nodiscard]] float KindBonus(BallType type) const noexcept override;
  [[nodiscard]] Quat TargetRotation(Vec3 toEnemy) const noexcept override;
  void PlayThrow() override;
};

class BasketPlayer2 final : public BasketShooter {
 public:
  static constexpr float kReach = 45;
  static constexpr float kReleaseDelay = 0.4f;  // game seconds from the shot to the release
  static constexpr float kIdleDelay = 0.8f;     // game seconds from the shot back to "Idle"
  static constexpr float kFade = 0.2f;
  [[nodiscard]] float Reach() const noexcept override { return kReach; }

  // Upright: only the turn about the vertical axis is kept.
  void LateUpdate() override;

 protected:
  [[nodiscard]] float KindBonus(BallType type) const noexcept override;
  [[nodiscard]] Quat TargetRotation(Vec3 toEnemy) const noexcept override;
  void PlayThrow() override;
  void AfterSpawn(Ball& ball) override;
};

}  // namespace hs::game
