// cutout_mask.h: a full-screen dim cover with one hole, fitted to a target rectangle.
//
// The tutorial darkens the screen and leaves one HUD element or field object visible through a hole.
// FitTo(rect) places the hole over a screen rectangle, grown by `padding` pixels on every side (a
// negative padding shrinks it). The hole is that rectangle, or the circle around it (centred on it,
// through its corners) when the shape is Circle.
//
// Touches: ContainsPoint(p) says whether a screen point falls in the hole, edges included, so a tap
// on the border goes through. BlocksPoint(p) is what touch dispatch asks: the cover is shown (the
// component is active and enabled) and the point is outside the hole. With no hole fitted, the
// whole screen is covered.
//
// The renderer fills the screen with dimColor except the hole: hole() and shape, or holeCenter()
// and holeRadius() for a circle.
#pragma once

#include "platform/core/engine.h"
#include "platform/effects/rgba.h"

namespace hs {

// A screen rectangle in pixels: its lowest x and y corner and its size.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;

  [[nodiscard]] constexpr float xMax() const noexcept { return x + width; }
  [[nodiscard]] constexpr float yMax() const noexcept { return y + height; }
  [[nodiscard]] constexpr Vec2 center() const noexcept { return {x + width / 2, y + height / 2}; }
  // Edges included.
  [[nodiscard]] constexpr bool Contains(Vec2 p) const noexcept {
    return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
  }
  constexpr bool operator==(const ScreenRect&) const = default;
};

enum class HoleShape { Rectangle, Circle };

class CutoutMask final : public Component {
 public:
  Rgba dimColor{0, 0, 0, 0.75f};
  HoleShape shape = HoleShape::Rectangle;
  float padding = 0;  // pixels added on every side by FitTo(rect)

  void FitTo(ScreenRect target) { FitTo(target, padding); }
  void FitTo(ScreenRect target, float pad);
  // Closes the hole: the whole screen is covered.
  void ClearHole() noexcept { hasHole_ = false; }

  [[nodiscard]] bool hasHole() const noexcept { return hasHole_; }
  // The hole's rectangle (for a circle, the rectangle it was fitted around, padding included).
  [[nodiscard]] ScreenRect hole() const noexcept { return hole_; }
  [[nodiscard]] Vec2 holeCenter() const noexcept { return hole_.center(); }
  // The circle's radius: half the padded rectangle's diagonal.
  [[nodiscard]] float holeRadius() const noexcept;

  [[nodiscard]] bool ContainsPoint(Vec2 screenPoint) const noexcept;
  [[nodiscard]] bool BlocksPoint(Vec2 screenPoint) const noexcept {
    return isActiveAndEnabled() && !ContainsPoint(screenPoint);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  ScreenRect hole_{};
  bool hasHole_ = false;
  size_t registrySlot_ = static_cast<size_t>(-1);  // in EffectRegistry::masks
};

}  // namespace hs
