// enemy_content.h: the content of this subsystem, loaded by LoadEnemyContent (subsystem_content.h).
#pragma once

#include "game/content/content.h"
#include "game/content/subsystem_content.h"

namespace hs::game {

struct EnemyContent {};

}  // namespace hs::game
