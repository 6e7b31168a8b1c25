// sprite_looks.h: what each sprite name looks like, from one table.
//
// Images name their sprites ("panel", "coin", "icon_firerate_gold"); the renderer draws a name as
// its look says, and the content check refuses a content file that names a sprite with no look, so
// a misspelt or new name is one message at load time instead of a stray shape on the screen. Names
// are matched whole, never by the words inside them ("background" is not a circle for holding
// "round"):
//   surfaces and single icons by their exact name (the table in sprite_looks.cpp);
//   skill icons as "<skill>_<set>": the skill ("icon_firerate", "bar_bomb") picks the ball and its
//   badge, the set ("classic", "street", "gold") the colour of the badge's disc.
// The empty name (an image without a sprite) is no row: the renderer draws it as a plain rectangle.
// A new look is one row of the table; a new painted icon is a painter in platform/render/sprites.cpp,
// whose tests check that every icon and badge a row names is painted there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

enum class SpriteShape : uint8_t {
  Plain,    // a flat rectangle (covers, flashes, the shell's icon strokes)
  Rounded,  // a rounded rectangle with a soft top light and a darker rim (panels, buttons, cards, bars)
  Circle,   // a disc with the same shading
  Ring,     // the disc's outline only
  Icon,     // an icon painted into the renderer's atlas, tinted by the image's colour, drawn square
};

struct SpriteLook {
  SpriteShape shape = SpriteShape::Rounded;
  float radius = 0.12f;            // Rounded: the corner radius as a share of the shorter side
  std::string_view icon;           // Icon: the painted icon ("coin", "fire"; platform/render/sprites.cpp)
  std::string_view badge;          // Icon: a painted icon in the lower right corner, or none
  const char* badgeText = nullptr; // Icon: a text there instead ("x2"), or none
  std::array<float, 3> badgeDisc{1, 1, 1};  // the disc behind the badge: the icon's set
};

// The look of `name`, or nothing when no row of the table names it.
[[nodiscard]] std::optional<SpriteLook> FindSpriteLook(std::string_view name) noexcept;
// Every name the table gives a look, whole names and skill icons in every set.
[[nodiscard]] std::vector<std::string> SpriteLookNames();

}  // namespace hs
