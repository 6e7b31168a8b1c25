// sprites.h: how the renderer draws each sprite name of the HUD.
//
// The UI names sprites ("panel", "button", "coin", "dial", ...); images store their ids and are
// tinted by their colour. What a name looks like is a row of the table in platform/ui/sprite_looks.h
// (the content check refuses a name it lacks); the book turns that look into one of four ways to draw:
//   Plain    a flat rectangle (the dim covers, unnamed sprites);
//   Rounded  a rounded rectangle with a soft top light and a darker rim, computed per pixel, so
//            panels, buttons, cards and bars keep crisp corners at any size; a name with no row is
//            drawn as a panel;
//   Circle   a disc with the same shading (dots, round buttons), or its outline alone (a ring);
//   Painted  an icon painted into the atlas (coin, dial, ball, fire, bomb, heart, star, bolt,
//            shield, hand, arrow, glow, lock, wall): mostly light tones, so the image's colour
//            tints them as it would a white sprite. Every icon's place is reserved at start-up,
//            but an icon is painted only when a style first uses it, or by PaintNext (the renderer
//            paints one a frame), so that start-up does not wait for icons the first screen lacks.
//            A skill icon shows its ball with a badge (a star, a bolt, "x2") on a disc of its set's colour.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/atlas.h"
#include "platform/ui/sprite_looks.h"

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
  // Reserves every icon's place in `atlas` (which must outlive the book) and paints the white
  // block; false when the atlas is full. Icons are painted later, as they are used.
  bool Reserve(Atlas& atlas);
  // Reserve, then paint every icon at once.
  bool Paint(Atlas& atlas);
  // Paints one icon not painted yet; false when there was none left.
  bool PaintNext();

  // The style of a sprite name, from its look; the icons it shows are painted by the time it returns.
  [[nodiscard]] SpriteStyle StyleFor(std::string_view name);
  // A white region for flat fills.
  [[nodiscard]] const AtlasRegion& white() const noexcept { return white_; }
  // An icon's place, painted or not.
  [[nodiscard]] const AtlasRegion* Icon(std::string_view icon) const;

 private:
  struct Entry {
    AtlasRegion region;
    int painter = -1;  // which icon's painting (sprites.cpp); -1 the soft glow
    bool painted = false;
  };
  const AtlasRegion* Painted(std::string_view icon);
  void PaintEntry(Entry& e);

  Atlas* atlas_ = nullptr;
  std::unordered_map<std::string, Entry> icons_;
  AtlasRegion white_;
};

}  // namespace hs::render
