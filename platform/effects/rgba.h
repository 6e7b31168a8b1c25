// rgba.h: the colour of effects: four float channels in 0..1 (red, green, blue, alpha).
//
// Particles, popups and the cut-out's dim cover carry their colour in this type; the renderer reads
// it as is. Channels are not clamped here, the renderer clamps when it draws. The field layout is
// the same as the UI model's colour, so converting between the two is a plain copy of four floats.
#pragma once

namespace hs {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Rgba&) const = default;

  [[nodiscard]] constexpr Rgba WithAlpha(float alpha) const noexcept { return {r, g, b, alpha}; }
  static constexpr Rgba White() { return {1, 1, 1, 1}; }
};

// Channel-wise product: a tint applied over a base colour.
[[nodiscard]] constexpr Rgba operator*(Rgba x, Rgba y) noexcept {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

[[nodiscard]] constexpr Rgba Lerp(Rgba x, Rgba y, float t) noexcept {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace hs
