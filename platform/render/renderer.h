// renderer.h: draws an engine's scene and HUD with OpenGL ES 3.0 / WebGL 2.
//
// The renderer only reads the engine: the main camera, every active MeshRenderer (posed by its
// figure's animation state), particle systems, floating numbers, and the UI in its draw order. It
// never changes the game. A frame is a fixed, small number of draw calls whatever the crowd:
//   - one instanced draw per mesh shape (opaque parts, then see-through parts, far to near by shape);
//   - one instanced draw for every contact shadow;
//   - one instanced draw for every particle and ball trail;
//   - the HUD, floating numbers and the tutorial's cover in one batch from one atlas texture
//     (split only past 16 383 quads).
// The engine's screen (input().screenWidth/Height, which the front end sets) is mapped onto the
// viewport, so a headless-sized screen can be drawn into any target.
//
// A canvas scaled below 0.5 in the world is world-anchored: laid out as on the screen, then drawn
// at its object's place in the world facing the camera, one canvas unit being its world scale in
// world units (a canvas scaled 0.01 above an enemy's head shows its health number there).
//
// Needs a current GL ES 3.0 context on the calling thread for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace hs::render {

// A rectangle of the framebuffer in pixels, origin at the bottom left as GL counts.
struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

struct FrameStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int shadows = 0;
  int particles = 0;
  int uiQuads = 0;
};

class Renderer {
 public:
  // `font` is the TrueType data of the HUD's font. Null with the reason in `error` when the GL
  // context lacks what the renderer needs, a shader does not compile, or the font does not load.
  [[nodiscard]] static std::unique_ptr<Renderer> Create(std::vector<unsigned char> font, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame into the bound framebuffer of `framebufferWidth` x `framebufferHeight` pixels;
  // the area outside the viewport (the letterbox) is cleared to black.
  void Render(Engine& engine, const Viewport& viewport, int framebufferWidth, int framebufferHeight);

  // A line drawn over everything at the top left (the frame counter), or none when empty.
  void SetOverlayText(std::string text) { overlay_ = std::move(text); }

  [[nodiscard]] const FrameStats& stats() const noexcept { return stats_; }

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  FrameStats stats_;
  std::string overlay_;
};

// An offscreen colour + depth target for screenshots and tests.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  [[nodiscard]] bool ok() const noexcept { return ok_; }
  void Bind() const;
  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }

 private:
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_, height_;
  bool ok_ = false;
};

// The bound framebuffer's pixels in the rectangle, as RGBA rows from the top down.
[[nodiscard]] std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

}  // namespace hs::render
