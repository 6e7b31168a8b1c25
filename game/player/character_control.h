// character_control.h: the roster of shooter characters of a level.
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class CharacterControl : public Component {};

}  // namespace hs::game
