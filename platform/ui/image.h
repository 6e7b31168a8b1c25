// image.h: a UI image: a sprite tinted by a colour, optionally partly filled, with a material.
//
// The sprite is an id into the UI system's sprite list (sprite_list.h); any id is safe to store,
// and one that names no sprite draws as a plain rectangle of the image's colour. The fill amount
// (0..1) says how much of the image is drawn: 1 the whole image, below 1 the part that the fill
// method and origin give:
//   Horizontal  a strip growing from the Left (default) or Right edge
//   Vertical    a strip growing from the Bottom (default for this method) or Top edge
//   Radial360   a wedge swept about the centre, starting at the Bottom, Right, Top or Left edge's
//               midpoint, clockwise on screen
// An origin that does not fit a linear method reads as its default (Left, or Bottom); every origin
// fits Radial360.
// The material (null: the renderer's default UI material) carries the shader's float properties,
// such as the greyscale look's "_EffectAmount" and "_BrightnessAmount".
#pragma once

#include <cstdint>

#include "platform/ui/graphic.h"
#include "platform/ui/material.h"
#include "platform/ui/sprite_list.h"

namespace hs {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

class Image : public Graphic {
 public:
  Image() noexcept : Graphic(true) {}
  explicit Image(int sprite) noexcept : Graphic(true), sprite_(sprite) {}

  [[nodiscard]] int sprite() const noexcept { return sprite_; }
  void SetSprite(int id) noexcept { sprite_ = id; }

  [[nodiscard]] float fillAmount() const noexcept { return fillAmount_; }
  // Clamped to 0..1; NaN reads as 0 (nothing drawn) rather than poisoning the renderer.
  void SetFillAmount(float amount) noexcept { fillAmount_ = amount >= 0 ? (amount > 1 ? 1 : amount) : 0; }
  [[nodiscard]] FillMethod fillMethod() const noexcept { return fillMethod_; }
  void SetFillMethod(FillMethod method) noexcept { fillMethod_ = method; }
  [[nodiscard]] FillOrigin fillOrigin() const noexcept;
  void SetFillOrigin(FillOrigin origin) noexcept { fillOrigin_ = origin; }

  // The material the image draws with; may be shared with other images, or null.
  [[nodiscard]] const MaterialRef& material() const noexcept { return material_; }
  void SetMaterial(MaterialRef material) noexcept { material_ = std::move(material); }
  // The image's own material: the current one is copied first when other holders share it (or a
  // new empty one is made when there is none), so writes to it change this image alone.
  Material& InstanceMaterial();

 private:
  int sprite_ = kNoSprite;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  MaterialRef material_;
};

}  // namespace hs
