// enemy_parts.cpp: the enemies' parts of the level templates and the level scene.
//
// A level template gets the templates of the enemies its content names (in order: the spawner
// draws entries 0 and 1 from the first wave, entry 2 from the third), the trigger shape tagged
// "Wall" on its wall body, and its wave table. The level scene's spawner gets the barrel template
// and the developer keys that hurt enemies.
#include "game/content/enemy_content.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_developer_keys.h"
#include "game/enemies/enemy_manager.h"
#include "game/scenes/enemy_templates.h"
#include "game/scenes/field_templates.h"
#include "game/scenes/subsystem_parts.h"

namespace hs::game {

void BuildEnemyLevelParts(Level& level, GameObject& root, const GameContent& content, const LevelDef& def) {
  const EnemyContent* ec = content.enemies.get();
  if (!ec) return;  // content parsed without the subsystems' files (tests of the shared files)
  for (const std::string& name : def.enemies)
    if (const EnemyTemplateDef* t = ec->FindTemplate(name)) level.enemies.push_back(MakeEnemyTemplate(content, *t));
  if (Transform* target = level.wallTransform.Get()) {
    if (Transform* body = target->parent()) AddWallTrigger(body->gameObject(), *ec);
  }
  if (const WaveTableDef* waves = ec->FindWaves(def.name)) {
    WaveTable& table = root.AddComponent<WaveTable>();
    table.waveSpawnCount = waves->waveSpawnCount;
    table.waveSpawnTime = waves->waveSpawnTime;
  }
}

void BuildEnemySceneParts(Engine& engine, const Hud& /*hud*/, const GameContent& content) {
  EnemyManager* manager = engine.FindObjectOfType<EnemyManager>();
  if (!manager) return;
  manager->barrel = MakeBarrelTemplate(content);
  manager->gameObject().AddComponent<EnemyDeveloperKeys>();
}

}  // namespace hs::game
