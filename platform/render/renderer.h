// renderer.h: draws an engine's scene and HUD with OpenGL ES 3.0 / WebGL 2.
//
// The renderer only reads the engine: the main camera, the mesh parts of its VisualRegistry (posed
// by their figures' animation state), the particle systems, floating numbers, covers and HUD
// particles of its EffectRegistry, and the UI in its draw order. It never changes the game, and a
// steady frame allocates nothing. A frame is a small number of draw calls whatever the crowd, pass
// by pass (each pass is a file of its own):
//   scene      one instanced draw per mesh shape and detail step (opaque near to far, then
//              see-through far to near), the floor and stands in a cheap surface program, one draw
//              for every contact shadow (scene_pass.h);
//   particles  one instanced draw for every particle and ball trail (particle_pass.h);
//   HUD        floating numbers, panels, icons, text and the tutorial's cover in one batch from one
//              atlas texture (hud_pass.h).
// Level of detail: each round part is drawn at the coarsest of a few tessellations whose outline
// stays within a fraction of a pixel of the true shape at its size on screen (mesh_gen.h).
//
// Render scale: below 1, the scene and particles are drawn into a smaller target and stretched over
// the viewport, while the HUD is still drawn at the framebuffer's full resolution, so its text
// stays sharp. The front ends lower the scale when frames run long and raise it when they are fast.
//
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

namespace hs {
class Camera;
}

namespace hs::render {

// A rectangle of the framebuffer in pixels, origin at the bottom left as GL counts.
struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

struct FrameStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int triangles = 0;  // of the mesh parts (instances times their detail step's triangles)
  int shadows = 0;
  int particles = 0;
  int uiQuads = 0;
  int sceneWidth = 0, sceneHeight = 0;  // the pixels the scene was drawn at
};

class Renderer {
 public:
  // `font` is the HUD's font as the build baked it (baked_font.h). Null with the reason in `error`
  // when the GL context lacks what the renderer needs, a shader does not compile, or the font does
  // not load.
  [[nodiscard]] static std::unique_ptr<Renderer> Create(std::vector<unsigned char> font, std::string& error);
  // A renderer set up only for the HUD, for a front end that shows its first frame (the loading
  // screen, which has no camera) before compiling the scene's programs: it calls FinishSetUp
  // once that frame is on screen. A frame with a camera before then finishes the set-up itself.
  [[nodiscard]] static std::unique_ptr<Renderer> CreateHudFirst(std::vector<unsigned char> font, std::string& error);
  // CreateHudFirst in two steps, for a front end with work of its own to do in between:
  // StartHudFirst hands the HUD's programs to the driver and returns (a browser compiles them in
  // its GPU process, beside the page's own work); FinishHud reads the font and takes the programs,
  // false with the reason in `error`. Nothing is drawn before FinishHud has succeeded.
  [[nodiscard]] static std::unique_ptr<Renderer> StartHudFirst();
  [[nodiscard]] bool FinishHud(std::vector<unsigned char> font, std::string& error);
  // Sets up the scene, particle and scaling passes if not done yet. False with the reason in
  // `error` when a shader does not compile (then, or in the frame that needed them).
  [[nodiscard]] bool FinishSetUp(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame into the bound framebuffer of `framebufferWidth` x `framebufferHeight` pixels;
  // the area outside the viewport (the letterbox) is cleared to black.
  void Render(Engine& engine, const Viewport& viewport, int framebufferWidth, int framebufferHeight);

  // A line drawn over everything at the top left (the frame counter), or none when empty.
  void SetOverlayText(std::string text) { overlay_ = std::move(text); }

  // The share of the viewport's width and height the scene is drawn at, from kMinRenderScale to 1
  // (values outside are clamped). The HUD is always drawn at full resolution.
  static constexpr float kMinRenderScale = 0.25f;
  void SetRenderScale(float scale) noexcept;
  [[nodiscard]] float renderScale() const noexcept { return renderScale_; }

  [[nodiscard]] const FrameStats& stats() const noexcept { return stats_; }

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  void DrawScene(Engine& engine, const Camera& camera, const Viewport& viewport);

  std::unique_ptr<Impl> impl_;
  bool hudReady_ = false;    // FinishHud has succeeded
  bool sceneReady_ = false;  // the scene, particle and scaling passes are set up
  std::string setUpError_;   // why they could not be, when they could not
  FrameStats stats_;
  std::string overlay_;
  float renderScale_ = 1;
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
