// field_content.h: the content of the field pickups, the result panels, the upgrades and the
// tutorial, loaded by LoadFieldContent (subsystem_content.h).
//
// Files, all in the content folder:
//   field.json     the tappable layers; the coin, its experience burst and the XP pickup; the barrel;
//                  the result panels' burst; the animation tester's delay
//   upgrades.json  the greyscale material and the upgrade buttons (kind, name, values, prices)
//   tutorial.json  the overlays' texts and looks, and the HUD elements the steps leave visible
//
// The loader checks every rule the game relies on and names the file, the field and the rule: the
// tappable layers are exactly the coin's and the barrel's, which differ from each other and from the
// enemies' and the wall's; each upgrade has a price for every level up to its top one; the rate
// upgrade never takes a skill bar's period to zero; each upgrade's icon is a sprite the HUD can draw
// (sprite_names.h); the tutorial's barrel is still in the lane when its step comes.
#pragma once

#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/content/subsystem_content.h"
#include "platform/core/color.h"

namespace hs::game {

// HUD particles flying to a target (a coin's experience, the success panel's burst).
struct UIBurstDef {
  int burstCount = 8;
  float travelTime = 1;
  float launchInterval = 0;
  float spread = 120;
  float size = 24;
  Color color;
  bool operator==(const UIBurstDef&) const = default;
};

struct CoinDef {
  int layer = 10;
  float shapeRadius = 1.2f;  // the tap target, a trigger sphere
  float diameter = 1.4f;
  float thickness = 0.25f;
  Color color{1, 0.84f, 0.2f};
  float emissive = 0.35f;
  float metallic = 0.8f;
  Color flashColor{1, 1, 1};  // the hit flash
  UIBurstDef xpBurst;         // into the experience bar
  bool operator==(const CoinDef&) const = default;
};

struct XpPickupDef {
  std::string effect = "levelup";  // the particle preset it shows
  Color color{0.3f, 0.7f, 1};
  bool operator==(const XpPickupDef&) const = default;
};

struct BarrelDef {
  int layer = 11;
  float shapeRadius = 1.3f;
  float speed = 4;
  float rotateSpeed = 180;
  float radius = 7;
  float damage = 60;
  float diameter = 1.6f;
  float length = 2.2f;
  Color color{0.8f, 0.2f, 0.1f};
  std::string explosionEffect = "explosion";
  bool operator==(const BarrelDef&) const = default;
};

enum class UpgradeKind { Damage, Hp, Rate };

struct UpgradeDef {
  UpgradeKind kind = UpgradeKind::Damage;
  std::string upgradeName;  // the save key is upgradeName + "level"
  std::string title;        // shown on the button
  std::string icon;         // sprite name
  float baseValue = 0;
  float increaseValue = 0;
  int maxLevel = 0;
  std::vector<int> upgradeCost;  // at least maxLevel + 1 prices
  Color color;
  bool operator==(const UpgradeDef&) const = default;
};

struct GreyscaleDef {
  std::string shader = "ui_greyscale";
  float effectAmount = 0;
  float brightnessAmount = 1;
  bool operator==(const GreyscaleDef&) const = default;
};

struct TutorialContentDef {
  std::string coinText;     // on the coin overlay
  std::string barrelText;   // on the barrel overlay
  std::string secondImage;  // the HUD element the shot-timer step leaves visible (an object name)
  std::string thirdImage;   // the HUD element the speed-up step leaves visible
  float holePadding = 16;
  Color dimColor{0, 0, 0, 0.75f};
  bool operator==(const TutorialContentDef&) const = default;
};

struct FieldContent {
  std::vector<int> touchLayers;
  CoinDef coin;
  XpPickupDef xp;
  BarrelDef barrel;
  UIBurstDef successBurst;
  float testerDelay = 0.6f;
  GreyscaleDef greyscale;
  std::vector<UpgradeDef> upgrades;
  TutorialContentDef tutorial;
  uint32_t enemyMask = 0;  // the layers barrels blast: the enemies' layer

  [[nodiscard]] uint32_t TouchMask() const noexcept;
  bool operator==(const FieldContent&) const = default;
};

// The texts of the files, for tests that hand in broken ones.
struct FieldFiles {
  std::string label;  // "content"
  std::string field;
  std::string upgrades;
  std::string tutorial;
};

// Checks the files (against the levels and the enemies' layers of `content`, when present) and sets
// content.field, or gives one message naming the file, the field and the rule.
[[nodiscard]] std::optional<std::string> ParseFieldContent(const FieldFiles& files, GameContent& content);

}  // namespace hs::game
