// bomb_and_fire.h: the two effects that turn special balls into area damage.
//
// BombBallExplosion is made at an enemy's hit point when a bomb ball reaches it; before its first
// frame it deals `damage` once to every enemy shape within `radius` on the layers of `mask`, in the
// order the overlap query gives them (an enemy with two shapes inside takes it twice; enemies already
// dead but not yet gone are found too). It neither plays nor removes anything itself: the
// explosion's particle system plays on creation and removes the object when the smoke is gone.
//
// FireParticleControl sits on an enemy's flames. Each FireIt starts a burn of its own: the flames
// play, 5 damage at 1 s and 5 more at 1.5 s, and the second blow stops the flames (even while a
// later burn still runs). Both go through Enemy::DecreaseHealth, so they show numbers, fire "Hit"
// and kill like any area damage.
//
// Trace events: "blast" (position, radius, shapes found), "burn" (the enemy's id).
#pragma once

#include <cstdint>

#include "platform/core/engine.h"

namespace hs::game {

class BombBallExplosion : public Component {
 public:
  float radius = 6;
  uint32_t mask = 0;  // the layers searched; holds the enemies' layer
  float damage = 30;  // replaced with the ball's damage before the first frame

  void OnStart() override;
};

class FireParticleControl : public Component {
 public:
  static constexpr float kBlow = 5;
  static constexpr float kFirstBlowSeconds = 1.0f;
  static constexpr float kSecondBlowSeconds = 0.5f;  // after the first

  void FireIt();
};

}  // namespace hs::game
