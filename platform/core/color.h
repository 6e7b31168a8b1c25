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

}  // namespace hs
