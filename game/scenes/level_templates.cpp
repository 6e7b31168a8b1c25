// level_templates.cpp: the level templates: the wall with its health bar, the roster, the Level.
#include "game/core/character_control.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "game/scenes/level_scenery.h"
#include "game/scenes/scenes.h"
#include "game/scenes/subsystem_parts.h"
#include "platform/ui/ui_build.h"

namespace hs::game {

namespace {

// Hands the level's references to the managers the moment the level is made: the wall's health bar
// and number to the HUD, the enemy templates and the spawn line to the spawner, and the level's
// camera goes live. It sits right after the Level on the template's root, so this runs before any
// other creation hook of the level.
class LevelHandOver final : public Component {
 public:
  void OnCreate() override {
    const Level& level = *gameObject().GetComponent<Level>();
    UIManager* ui = UIManager::Instance(engine());
    ui->wallHealthText = level.currentWallHealthText;
    ui->currentHealthSlider = level.wallSlider;
    EnemyManager::Instance(engine())->enemyList = level.enemies;
    CameraManager::Instance(engine())->OpenCam(level.camIndex);
    EnemyManager::Instance(engine())->range = level.range;
  }
};

void BuildLevel(GameObject& root, const GameContent& content, const LevelDef& def) {
  Engine& e = root.engine();
  Level& level = root.AddComponent<Level>();
  root.AddComponent<LevelHandOver>();
  level.camIndex = def.camIndex;
  level.range = def.range;
  level.ballIconIndex = def.ballIconIndex;
  level.title = def.title;

  // The wall body shakes on a hit; its child is the point enemies walk and throw to.
  GameObject& wall = e.CreateObject("Wall", &root.transform());
  wall.transform().SetLocalPosition({0, 0, def.wallZ});
  GameObject& target = e.CreateObject("WallTarget", &wall.transform());
  target.transform().SetLocalPosition({0, 1, 0.5f});
  level.wallTransform = Ref<Transform>(&target.transform());

  // The wall's health bar with its number on it, on a canvas of its own under the HUD's (so the
  // skill cards and the result panels dim it), along the bottom edge above the skill bars: below
  // the shooters, clear of the lane.
  GameObject& canvasObj = e.CreateObject("WallCanvas", &root.transform());
  canvasObj.AddComponent<RectTransform>().StretchToParent();
  canvasObj.AddComponent<Canvas>().SetSortOrder(-1);
  Transform* canvas = &canvasObj.transform();
  Slider& bar = ui::AddBar(e, "HealthBar", canvas, {{0.5f, 1}, {0, -190}, {600, 44}}, {0.2f, 0.05f, 0.05f},
                           {0.9f, 0.2f, 0.2f});
  level.wallSlider = bar;
  level.currentWallHealthText =
      ui::AddLabel(e, "HealthText", &bar.transform(), {{0.5f, 0.5f}, {0, 0}, {300, 50}}, "", 38);

  GameObject& roster = e.CreateObject("Characters", &root.transform());
  level.characterControl = roster.AddComponent<CharacterControl>();

  BuildEnemyLevelParts(level, root, content, def);
  BuildPlayerLevelParts(level, root, content, def);
  BuildFieldLevelParts(level, root, content, def);
  BuildLevelScenery(root, wall, def);
}

// The template keeps the content alive: templates outlive the scene build that made them.
TemplateRef MakeTemplate(const GameContent& content, const LevelDef& def) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = def.name;
  tpl->build = [&content, def](GameObject& root) { BuildLevel(root, content, def); };
  return tpl;
}

}  // namespace

LevelTemplates MakeLevelTemplates(const GameContent& content) {
  LevelTemplates out;
  for (const LevelDef& d : content.levels) out.levels.push_back(MakeTemplate(content, d));
  for (const LevelDef& d : content.randomLevels) out.randomLevels.push_back(MakeTemplate(content, d));
  return out;
}

}  // namespace hs::game
