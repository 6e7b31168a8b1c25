// on_screen.h: what the player sees this frame: the HUD's rectangles over the field, and where
// every coin, barrel and living enemy shows on screen.
//
// Read-only: it asks the UI for the graphics it draws and the main camera for projections, and
// changes nothing, so a measurement, a test or a player program (one that taps what it sees) can
// call it at any time.
//
// HUD rectangles: the screen-aligned bounds of every graphic the UI draws now (an image, or a label
// with text) that is not nearly transparent. A graphic that covers most of the screen (the dim
// behind the skill cards or a result panel) and a shown tutorial cover are not rectangles but
// covers: while one is up the field is meant to be out of reach, and `covered` says so.
//
// Field objects: the point that stands for an object is its centre: a coin's or a barrel's
// position, the middle of an enemy's body (the centre of its collider). That point is Visible,
// OffScreen (outside the screen, or behind the camera) or UnderHud (inside a HUD rectangle; `hud`
// says which: the backmost one). Two moments when an object is expected out of sight are flagged:
// `beyondSpawnLine`, an object farther down the lane than the level's spawn line (a barrel still
// rolling in from the far end), and `arriving`, a tapped coin already inside the coin panel it flies
// into.
//
// Asked for (ScreenDetail::Outlines), each living enemy also carries its outline: the screen
// rectangle its shown model covers (figure_outline.h), from which a figure's height on screen is
// read. It costs a few projections per part, so the frame-by-frame tallies go without.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace hs {
class Graphic;
}

namespace hs::game {

enum class FieldKind { Coin, Barrel, Enemy };
inline constexpr FieldKind kFieldKinds[] = {FieldKind::Coin, FieldKind::Barrel, FieldKind::Enemy};
[[nodiscard]] std::string_view FieldKindName(FieldKind kind) noexcept;

struct HudRect {
  const Graphic* graphic = nullptr;
  std::string_view name;  // the graphic's object name: "WavePanel", "CoinIcon", ...
  Rect rect;              // screen pixels
};

// The HUD rectangles as drawn now, back to front, and whether a full-screen cover is up.
struct HudLayout {
  std::vector<HudRect> rects;
  bool covered = false;

  // The backmost rectangle holding the screen point, if any.
  [[nodiscard]] std::optional<size_t> Under(Vec2 screenPoint) const noexcept;
};

// Graphics at or below this effective alpha hide nothing.
inline constexpr float kHudMinAlpha = 0.05f;
// A graphic covering at least this share of the screen is a cover, not a rectangle.
inline constexpr float kCoverShare = 0.8f;

[[nodiscard]] HudLayout ReadHudLayout(Engine& engine);

enum class Placement { Visible, OffScreen, UnderHud };

struct FieldObjectView {
  FieldKind kind = FieldKind::Coin;
  Ref<GameObject> object;
  Vec3 world;     // the centre, world units
  Vec2 screen;    // where it shows, pixels (meaningless behind the camera)
  float depth = 0;  // in front of the camera, world units
  Placement placement = Placement::Visible;
  std::optional<size_t> hud;  // the HUD rectangle it is under
  bool beyondSpawnLine = false;
  bool arriving = false;  // a coin in flight inside the coin panel
  bool tapped = false;    // a coin in flight
  std::optional<Rect> outline;  // an enemy's figure, screen pixels; only with ScreenDetail::Outlines
};

struct ScreenView {
  Vec2 screenSize;
  HudLayout hud;
  std::vector<FieldObjectView> objects;  // coins, then barrels, then enemies, each in creation order
};

enum class ScreenDetail { Centres, Outlines };

// Everything above for this frame; with no main camera every object is OffScreen (and has no
// outline).
[[nodiscard]] ScreenView LookAtScreen(Engine& engine, ScreenDetail detail = ScreenDetail::Centres);

// Where a screen point lies against the screen's edges and the HUD.
[[nodiscard]] Placement PlaceOnScreen(Vec2 screenPoint, float depth, Vec2 screenSize, const HudLayout& hud,
                                      std::optional<size_t>* under = nullptr) noexcept;

}  // namespace hs::game
