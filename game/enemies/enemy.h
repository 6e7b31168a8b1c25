// enemy.h: the base of the five enemy kinds.
//
// (The enemies' engineer fills this in: walk type and speed, wave-scaled health, walking, the wall
// contact and blows, the ranged throw, DecreaseHealth. The ball-hit contract below is what the
// shooters' balls call, and it is fixed.)
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class Enemy : public Component {
 public:
  bool isDie = false;
  bool canMove = false;

  // The ball-hit contract: called by a launched ball on its target (and once more on a second enemy
  // for a ricochet ball). From this call on the enemy drives the ball to its hit point along its
  // kind's path, over `_time` seconds for the kinds that use it, resolves the hit on arrival and
  // disposes of the ball's object. Returns at once.
  virtual void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) = 0;
  // The common damage path of area effects (bomb blast, burning, barrel).
  virtual void DecreaseHealth(float damage) = 0;
};

}  // namespace hs::game
