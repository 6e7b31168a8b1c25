// enemy_content.h: the enemies' content: the enemy templates, their looks and animation machines,
// the bomb blast, the thrown ball, the wall's trigger shape and every level's wave table.
//
// Files, all in the content folder:
//   enemies.json        layers, the wall trigger, the bomb blast, the thrown ball, the looks and
//                       the templates (kind, health, push force, ranged or not, controller, points)
//   waves.json          one wave table per level name: enemies per wave, seconds between spawns
//   controllers/*.json  the animation machines the templates name
//
// The loader checks every rule the game relies on and names the file, the field and the rule:
// every template kind exists; numbers are in range; each controller has the parameters the game
// sets on it and calls only operations its kind has (a ranger throws, a melee enemy strikes);
// every level names known templates, has a wave table with at least as many spawn times as waves,
// and at least 2 templates (3 once it has more than 2 waves); the first level has the 10 waves the
// tutorial shortens; no level spawns a kind that cannot die unless its table says "sandbox".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/content/content.h"
#include "game/content/subsystem_content.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/color.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

// The five enemy kinds.
enum class EnemyKind { Zombie, BasketHead, DodgeBall, NFL, Pota };

[[nodiscard]] std::string_view EnemyKindName(EnemyKind kind) noexcept;  // "ZombieEnemy", ...
// The stagger kinds have no death of their own: a wave holding one is never cleared.
[[nodiscard]] constexpr bool CanDie(EnemyKind kind) noexcept {
  return kind != EnemyKind::Zombie && kind != EnemyKind::BasketHead;
}
// Only the returning-ball kinds stop short of the wall and throw.
[[nodiscard]] constexpr bool CanRange(EnemyKind kind) noexcept {
  return kind == EnemyKind::DodgeBall || kind == EnemyKind::NFL;
}

// One visible part of a model: a procedural shape on a child object of the model.
struct MeshPartDef {
  std::string name;
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
  Vec3 offset{};
  Vec3 rotation{};
  Color color;
  float emissive = 0;
  float metallic = 0;
  AnimRole role = AnimRole::None;
  bool operator==(const MeshPartDef&) const = default;
};

struct EnemyTemplateDef {
  std::string name;  // what levels name it by: "Runner"
  EnemyKind kind = EnemyKind::DodgeBall;
  float baseHealth = 100;  // before the wave bonus
  float health = 100;      // kept by enemies created at wave index 2
  float force = 0;         // push of a ball off the enemy (stagger zombie and returning-ball kinds)
  bool isRanger = false;
  bool isBasketPote = false;  // its machine has no "WalkType" (the hoop kind)
  std::string controllerFile;  // "controllers/melee.json"
  AnimatorControllerRef controller;
  std::vector<MeshPartDef> model;
  std::vector<MeshPartDef> deadModel;  // the hoop kind's model after death
  Vec3 hitPoint{0, 1.6f, 0.5f};        // local: where balls are brought
  Vec3 spawnPoint{0.6f, 2.0f, 0.3f};   // local: the hand a thrown ball is made in
  Vec3 labelPoint{0, 4.6f, 0};         // local: the hoop kind's health number
  float colliderRadius = 0.6f;
  float colliderHeight = 2.2f;

  // The animation machine compares by which copy it is; SameContent (content_compare.h) compares it
  // by value.
  bool operator==(const EnemyTemplateDef&) const = default;
};

struct WaveTableDef {
  std::string level;  // the level's name in levels.json
  std::vector<int> waveSpawnCount;
  std::vector<float> waveSpawnTime;
  bool sandbox = false;  // may spawn the kinds that cannot die (the level can then never be won)
  bool operator==(const WaveTableDef&) const = default;
};

struct EnemyContent {
  int enemyLayer = 8;  // every enemy shape; the blasts search it
  int wallLayer = 9;
  Vec3 wallTriggerSize{40, 6, 1};  // the "Wall" trigger on the wall body
  Vec3 wallTriggerCenter{0, 3, 0};
  float bombRadius = 6;  // the bomb ball's blast
  float bombDamage = 30;  // replaced by the ball's damage at each blast
  float thrownBallForce = 250;  // upward push of a thrown ball on arrival
  float thrownBallDiameter = 0.6f;
  Color thrownBallColor{1, 0.45f, 0.1f};
  std::vector<EnemyTemplateDef> templates;
  std::vector<WaveTableDef> waves;

  [[nodiscard]] const EnemyTemplateDef* FindTemplate(std::string_view name) const noexcept;
  [[nodiscard]] const WaveTableDef* FindWaves(std::string_view level) const noexcept;
  // The mask of the enemies' layer, for blasts.
  [[nodiscard]] uint32_t EnemyMask() const noexcept { return 1u << static_cast<unsigned>(enemyLayer); }
  bool operator==(const EnemyContent&) const = default;
};

// The texts of the files, for tests that hand in broken ones.
struct EnemyFiles {
  std::string label;  // "content"
  std::string enemies;
  std::string waves;
  // Controller files by the name templates use ("controllers/melee.json"); a name not found here
  // is reported as a missing file.
  std::vector<std::pair<std::string, std::string>> controllers;
};

// Checks the enemy files against the levels of `content` and sets content.enemies, or gives one
// message naming the file, the field and the rule.
[[nodiscard]] std::optional<std::string> ParseEnemyContent(const EnemyFiles& files, GameContent& content);

// Reads the files of the content folder `dir` (the controllers the templates name included).
[[nodiscard]] std::optional<EnemyFiles> ReadEnemyFiles(const std::filesystem::path& dir, const std::string& label,
                                                       std::string& error);

}  // namespace hs::game
