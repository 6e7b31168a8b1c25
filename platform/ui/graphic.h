// graphic.h: the base of everything the UI draws (images, labels): colour and tap catching.
//
// A graphic is drawn, and can catch taps, when its component is enabled, its object is active in
// the hierarchy, the object carries a RectTransform and it lies under a Canvas. The renderer draws
// it over its RectTransform's screen corners with `color` whose alpha is multiplied by the canvas
// groups above it (EffectiveAlpha). A graphic that is a raycast target catches taps inside its
// rectangle, shielding everything drawn below it; the button it belongs to is the nearest enabled
// Button on its object or an ancestor (see ui_system.h).
#pragma once

#include "platform/core/object.h"
#include "platform/ui/color.h"

namespace hs {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  [[nodiscard]] Color color() const noexcept { return color_; }
  void SetColor(Color color) noexcept { color_ = color; }
  [[nodiscard]] float alpha() const noexcept { return color_.a; }
  void SetAlpha(float alpha) noexcept { color_.a = alpha; }
  [[nodiscard]] bool raycastTarget() const noexcept { return raycastTarget_; }
  void SetRaycastTarget(bool on) noexcept { raycastTarget_ = on; }

  // The RectTransform on the same object; without one the graphic is neither drawn nor hit.
  [[nodiscard]] RectTransform* rectTransform() const noexcept;
  // The colour's alpha times the alphas of the canvas groups above, clamped to 0..1.
  [[nodiscard]] float EffectiveAlpha() const noexcept;

 protected:
  explicit Graphic(bool raycastTarget) noexcept : raycastTarget_(raycastTarget) {}

 private:
  Color color_;
  bool raycastTarget_;
};

}  // namespace hs
