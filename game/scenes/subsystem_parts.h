// subsystem_parts.h: where each subsystem adds its parts to the level scene and the level templates.
//
// The level scene's builder (level_scene.cpp) and the level templates (level_templates.cpp) call
// these at fixed points; each subsystem implements its own in its own file:
//   enemy_parts.cpp   the enemy templates, wave tables and the spawner's settings
//   player_parts.cpp  the roster of characters and balls, the skill bars and cards
//   field_parts.cpp   coins, barrels, result panels' lines, upgrade buttons, tutorial overlays
#pragma once

#include "game/content/content.h"
#include "game/scenes/hud_refs.h"

namespace hs::game {

class Level;

// Inside a level template's build, after the wall and the roster object exist.
void BuildEnemyLevelParts(Level& level, GameObject& root, const GameContent& content, const LevelDef& def);
void BuildPlayerLevelParts(Level& level, GameObject& root, const GameContent& content, const LevelDef& def);
void BuildFieldLevelParts(Level& level, GameObject& root, const GameContent& content, const LevelDef& def);

// In the level scene, after the managers and the HUD exist (before any creation hook runs).
void BuildEnemySceneParts(Engine& engine, const Hud& hud, const GameContent& content);
void BuildPlayerSceneParts(Engine& engine, const Hud& hud, const GameContent& content);
void BuildFieldSceneParts(Engine& engine, const Hud& hud, const GameContent& content);

}  // namespace hs::game
