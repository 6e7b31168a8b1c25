// stagger_enemies.h: the zombie and the basket-head, the two simplest kinds.
//
// A ball always takes exactly 5 from them, whatever its damage; bomb and fire balls act as plain
// balls. The ball jumps (height 2, 0.5 s, whatever the distance) to where the hit point was at the
// moment of the throw. The zombie staggers ("Hit" on its own machine, unless its health has run
// out) and knocks the ball away by physics; the basket-head holds the ball at its hit point for a
// moment, then lets it bounce to the floor and removes it 1.5 s of real time later.
//
// Neither has a death of its own: at 0 health it is marked dead and goes on walking or attacking,
// stays in the registry and keeps taking balls, so a wave that holds one is never cleared. Only a
// sandbox level may spawn them (see enemy_content.h); tests and developer content make them
// directly.
//
// Developer keys, for every stagger enemy in the scene at once: releasing H fires "Hit"; releasing
// J (in a frame without H) starts the attack loop without stopping the walk.
#pragma once

#include "game/enemies/enemy.h"

namespace hs::game {

class StaggerEnemy : public Enemy {
 public:
  static constexpr float kBlow = 5;
  static constexpr float kJumpPower = 2;
  static constexpr float kJumpSeconds = 0.5f;

  Ref<ParticleSystem> hitPart;  // the hit effect, played at each hit

  void Update() override;

 protected:
  void FreezeTime(bool /*enable*/) override {}
  // The ball's jump to where the hit point is now; then the kind's own steps.
  [[nodiscard]] Sequence JumpToHitPoint(Transform& ball);
  // health - 5, with its trace line (the fall the health really took); gives whether the enemy is
  // now at 0 or below.
  bool TakeBlow();
};

class ZombieEnemy final : public StaggerEnemy {
 public:
  static constexpr float kBallRemoveSeconds = 1;  // after the hit, scaled time

  float force = 0;  // the push that knocks a ball off

  [[nodiscard]] std::string_view KindName() const noexcept override { return "ZombieEnemy"; }
  void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) override;

 private:
  void BallHit(const Ref<Transform>& ball);
};

class BasketHeadEnemy final : public StaggerEnemy {
 public:
  static constexpr float kSettleSeconds = 0.05f;  // into the hit point
  static constexpr float kHoldSeconds = 0.06f;
  static constexpr float kFloorY = 0.15f;
  static constexpr float kDropSeconds = 1;
  static constexpr float kBallRemoveSeconds = 1.5f;  // after the release, real time

  [[nodiscard]] std::string_view KindName() const noexcept override { return "BasketHeadEnemy"; }
  void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) override;

 private:
  void Catch(const Ref<Transform>& ball);
  static void Release(const Ref<Transform>& ball);
};

}  // namespace hs::game
