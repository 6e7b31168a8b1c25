// screen_fit.h: where the game's portrait screen stands on a front end's drawing surface.
//
// The game is laid out for a 9:16 screen (kGameAspect, width over height). A surface (the desktop's
// framebuffer, the browser's canvas, a scripted run's picture) rarely has that shape, so each front
// end fits the game into it one of two ways:
//   - Letterbox: the largest 9:16 rectangle centred on the surface, bars at the sides of a wider
//     surface and above and below a taller one (the desktop window);
//   - Column: bars at the sides of a wider surface only; a taller one (a phone's 9:19.5 or 9:21) is
//     filled, the game's screen taking its shape (the browser, scripted pictures).
// The rectangle is a render::Viewport: pixels of the surface, origin at the bottom left as GL
// counts. Input and the game's screen count from the top left; SurfaceToGame and GameToSurface go
// between a pixel of the surface and a pixel of the game's screen.
//
// Plain arithmetic: no GL, no window; tested headless.
#pragma once

#include <algorithm>

#include "platform/math/math.h"
#include "platform/render/renderer.h"

namespace hs::frontend {

inline constexpr float kGameAspect = 9.0f / 16.0f;  // portrait, width over height

// The largest 9:16 rectangle centred in a surface of that size: the rest is the letterbox.
[[nodiscard]] inline render::Viewport Letterbox(int width, int height) noexcept {
  render::Viewport v;
  if (static_cast<float>(width) / static_cast<float>(std::max(height, 1)) > kGameAspect) {
    v.height = height;
    v.width = std::max(1, static_cast<int>(static_cast<float>(height) * kGameAspect + 0.5f));
  } else {
    v.width = width;
    v.height = std::max(1, static_cast<int>(static_cast<float>(width) / kGameAspect + 0.5f));
  }
  v.x = (width - v.width) / 2;
  v.y = (height - v.height) / 2;
  return v;
}

// A surface wider than 9:16 gets a centred 9:16 column (as Letterbox gives it); a taller one is
// the game's whole screen.
[[nodiscard]] inline render::Viewport Column(int width, int height) noexcept {
  render::Viewport v{0, 0, width, height};
  if (static_cast<float>(width) / static_cast<float>(std::max(height, 1)) > kGameAspect) {
    v.width = static_cast<int>(static_cast<float>(height) * kGameAspect + 0.5f);  // at least 1
    v.x = (width - v.width) / 2;
  }
  return v;
}

// The game area's top edge in surface pixels counted from the top (GL counts from the bottom).
[[nodiscard]] inline double AreaTop(const render::Viewport& area, int surfaceHeight) noexcept {
  return surfaceHeight - (area.y + area.height);
}

// A pixel of the surface (top-left origin) as a pixel of the game's screen.
[[nodiscard]] inline Vec2 SurfaceToGame(const render::Viewport& area, int surfaceHeight, double x, double y) noexcept {
  return {static_cast<float>(x - area.x), static_cast<float>(y - AreaTop(area, surfaceHeight))};
}

struct SurfacePoint {
  double x = 0, y = 0;
};

// A pixel of the game's screen as a pixel of the surface (top-left origin).
[[nodiscard]] inline SurfacePoint GameToSurface(const render::Viewport& area, int surfaceHeight, Vec2 p) noexcept {
  return {p.x + area.x, p.y + AreaTop(area, surfaceHeight)};
}

}  // namespace hs::frontend
