// enemy_developer_keys.h: developer keys that hurt the enemies, for playtests and scripted runs
// before the shooters exist.
//
//   K  kills every living enemy of the registry: each takes its own health through the area-damage
//      path (clears a wave, however tough its enemies)
//   B  throws a bomb ball of damage 30 at the first enemy of the registry
//   F  throws a fire ball of damage 20 at the first enemy of the registry
//
// The thrown balls start 1.5 units above the wall's target point and hand themselves to the
// enemy's ball-hit contract like a shooter's first ball (flight time: distance x 0.02 / 1.4). The
// headless program's `ball` action throws one with any damage and flags (ThrowAtFirst); with the
// ricochet flag and a second enemy in the registry, the ball goes on to that one after its first
// flight, as a ricochet ball does.
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class Enemy;

class EnemyDeveloperKeys : public Component {
 public:
  static constexpr float kBombDamage = 30;
  static constexpr float kFireDamage = 20;
  static constexpr float kSpeedFactor = 1.4f;

  void Update() override;

  // Hands a new ball to the enemy's GetDamage, as a shooter's ball would; with `ricochet`, on to
  // `second` (when there is one) once the first flight is over.
  static void ThrowBall(Enemy& target, float damage, bool isBomb, bool isFire, bool ricochet = false,
                        Enemy* second = nullptr);
  // A ball for the first enemy of the current engine's registry (and, for a ricochet, the second);
  // false when the registry is empty.
  static bool ThrowAtFirst(Engine& engine, float damage, bool isBomb, bool isFire, bool ricochet);
};

}  // namespace hs::game
