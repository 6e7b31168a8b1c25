// level_scenery.h: what a level looks like around the play: the court, its markings, the stands
// with their crowd, the far hoop, and the wall's masonry when the wall has no look of its own.
//
// Only MeshRenderer parts (plain data for the renderer): nothing here takes part in the rules, and
// nothing casts a shadow or catches a ray.
#pragma once

#include "game/content/content.h"
#include "platform/core/engine.h"

namespace hs::game {

// Adds the scenery under the level template's root; `wall` is the wall body.
void BuildLevelScenery(GameObject& root, GameObject& wall, const LevelDef& def);

}  // namespace hs::game
