// player_content.h: the content of this subsystem, loaded by LoadPlayerContent (subsystem_content.h).
#pragma once

#include "game/content/content.h"
#include "game/content/subsystem_content.h"

namespace hs::game {

struct PlayerContent {};

}  // namespace hs::game
