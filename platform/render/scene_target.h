// scene_target.h: the smaller image the scene is drawn into at a render scale below 1, and its
// stretch over the viewport.
//
// A colour texture and a depth buffer of the scene's size, made again only when that size changes.
// Present() draws the texture over the bound viewport with linear filtering in one full-screen
// triangle: a draw rather than a framebuffer blit, which a multisampled window (or a WebGL canvas
// with antialiasing) does not accept as a destination.
//
// Needs a current GL ES 3.0 context.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/render/gl.h"

namespace hs::render {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  [[nodiscard]] bool Init(std::string& error);
  // Binds a target of width x height (made or remade as needed) and clears it to `clear`.
  void Begin(int width, int height, Color clear);
  // Draws the target's colour over the currently bound framebuffer's viewport.
  void Present() const;

 private:
  void Resize(int width, int height);
  void Release() noexcept;

  GLuint program_ = 0, vao_ = 0;
  GLint textureUniform_ = -1;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace hs::render
