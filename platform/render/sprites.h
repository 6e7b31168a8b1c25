// sprites.h: what each sprite name of the HUD looks like.
//
// The UI names sprites ("panel", "button", "coin", "dial", ...); images store their ids and are
// tinted by their colour. The renderer draws a name in one of four ways:
//   Plain    a flat rectangle (the dim covers, unnamed sprites);
//   Rounded  a rounded rectangle with a soft top light and a darker rim, computed per pixel, so
//            panels, buttons, cards and bars keep crisp corners at any size;
//   Circle   a disc with the same shading (dots, round buttons);
//   Painted  an icon painted at start-up into the atlas (coin, dial, ball, fire, bomb, heart,
//            star, bolt, shield, hand, arrow, glow, lock, wall): mostly light tones, so the image's
//            colour tints them as it would a white sprite.
// Names are matched by the words in them ("skill_fire_icon" is a fire, "UpgradeButton" a button),
// so new content names draw sensibly without a renderer change; unknown names draw Rounded. Icon
// names ("icon_firerate_gold", "bar_bomb_street", "upgrade_health") read as a ball kind, a skill
// and a set (classic, street, gold): the ball kind picks the icon, the skill its badge.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/atlas.h"

namespace hs::render {

enum class SpriteKind : uint8_t { Plain, Rounded, Circle, Painted };

struct SpriteStyle {
  SpriteKind kind = SpriteKind::Rounded;
  float radius = 0.22f;    // Rounded: the corner radius as a fraction of the shorter side
  AtlasRegion region;      // Painted: the icon
  bool keepAspect = false; // Painted: drawn square, centred in the image's rectangle
  bool ring = false;       // Circle: only the outline
  // Skill and upgrade icons: a small badge in the lower right corner telling the skill apart (a
  // star for power, a bolt for rate, "x2" for a double shot), on a disc of the set's colour.
  const AtlasRegion* badge = nullptr;
  const char* badgeText = nullptr;
  float badgeDisc[3] = {1, 1, 1};
};

class SpriteBook {
 public:
  // Paints every icon into the atlas; false when it is full.
  bool Paint(Atlas& atlas);

  [[nodiscard]] SpriteStyle StyleFor(std::string_view name) const;
  // A white region for flat fills.
  [[nodiscard]] const AtlasRegion& white() const noexcept { return white_; }
  [[nodiscard]] const AtlasRegion* Icon(std::string_view icon) const;

 private:
  std::unordered_map<std::string, AtlasRegion> icons_;
  AtlasRegion white_;
};

}  // namespace hs::render
