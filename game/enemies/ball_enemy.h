// ball_enemy.h: the ball a ranged enemy throws at the wall.
//
// Made in the thrower's hand and released towards the wall (Enemy::SpawnBall, ShootAnim). It spins
// as it flies; its flight is a straight move of its z to the wall's z in 0.2 s, x and y staying as
// they are. On arrival it takes 15 from the wall's health, gets a physics shape and body and a push
// upwards, and 0.6 s later shrinks away and is removed. The flight is the ball's own: it arrives
// even when its thrower has died or the level has ended meanwhile.
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class BallEnemy : public Component {
 public:
  static constexpr float kFlightSeconds = 0.2f;
  static constexpr float kShrinkDelay = 0.6f;
  static constexpr float kShrinkSeconds = 0.2f;
  static constexpr float kSpinDegreesPerSecond = 500;
  static constexpr float kWallDamage = 15;

  Ref<Transform> target;  // the wall it flies to
  float force = 0;        // the upward push on arrival
  float radius = 0.3f;    // of the physics shape it gets on arrival

  // Starts the flight to `target`.
  void ShootIt();

  void Update() override;

 private:
  void Arrive();
};

}  // namespace hs::game
