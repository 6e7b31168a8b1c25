// field_parts.cpp: this subsystem's parts of the level scene and the level templates.
#include "game/scenes/field_templates.h"
#include "game/scenes/subsystem_parts.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

void BuildFieldLevelParts(Level& /*level*/, GameObject& /*root*/, const GameContent& /*content*/,
                         const LevelDef& /*def*/) {}

void BuildFieldSceneParts(Engine& /*engine*/, const Hud& /*hud*/, const GameContent& /*content*/) {}

namespace {

TemplateRef Simple(const char* name, MeshShape shape, Vec3 size, Color color) {
  auto tpl = std::make_shared<SpawnTemplate>();
  tpl->name = name;
  tpl->build = [shape, size, color](GameObject& root) { root.AddComponent<MeshRenderer>(shape, size, color); };
  return tpl;
}

}  // namespace

// Placeholders until the field pickups arrive: what they look like, nothing of what they do.
TemplateRef MakeCoinTemplate(const GameContent& /*content*/) {
  static const TemplateRef coin = Simple("Coin", MeshShape::Cylinder, {0.8f, 0.15f, 0.8f}, {1.0f, 0.84f, 0.2f});
  return coin;
}

TemplateRef MakeXpTemplate(const GameContent& /*content*/) {
  static const TemplateRef xp = Simple("XP", MeshShape::Sphere, {0.6f, 0.6f, 0.6f}, {0.3f, 0.7f, 1.0f});
  return xp;
}

TemplateRef MakeBarrelTemplate(const GameContent& /*content*/) {
  static const TemplateRef barrel = Simple("Barrel", MeshShape::Cylinder, {1.2f, 1.6f, 1.2f}, {0.8f, 0.2f, 0.1f});
  return barrel;
}

}  // namespace hs::game
