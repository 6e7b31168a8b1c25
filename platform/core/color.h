// color.h: an RGBA colour with float channels in 0..1, as the renderer, the meshes and the UI use it.
//
// Plain value type; channels are not clamped on write, so a tween may overshoot and come back. The
// renderer clamps when it draws.
#pragma once

namespace hs {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  [[nodiscard]] constexpr Color WithAlpha(float alpha) const noexcept { return {r, g, b, alpha}; }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Channel-wise product: a tint applied over a base colour.
[[nodiscard]] constexpr Color operator*(Color x, Color y) noexcept {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

[[nodiscard]] constexpr Color Lerp(Color x, Color y, float t) noexcept {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace hs
