// field_parts.cpp: this subsystem's parts of the level scene and the level templates.
#include "game/scenes/subsystem_parts.h"

namespace hs::game {

void BuildFieldLevelParts(Level& /*level*/, GameObject& /*root*/, const GameContent& /*content*/,
                         const LevelDef& /*def*/) {}

void BuildFieldSceneParts(Engine& /*engine*/, const Hud& /*hud*/, const GameContent& /*content*/) {}

}  // namespace hs::game
