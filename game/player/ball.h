// ball.h: the player's ball projectile.
//
// (The shooters' engineer fills this in. Enemies read isRicochet at the moment of a hit: a
// ricochet ball is not bounced or dropped, because it flies on to a second enemy.)
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class Ball : public Component {
 public:
  bool isRicochet = false;
};

}  // namespace hs::game
