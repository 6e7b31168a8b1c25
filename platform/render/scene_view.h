// scene_view.h: what the passes of one frame know about the camera: its matrices, its view's six
// planes for culling, and how many pixels a world unit covers at a depth (for level of detail).
//
// Needs the camera module; no GL.
#pragma once

#include <cstdint>

#include "platform/camera/camera.h"

namespace hs::render {

struct SceneView {
  Mat4 viewProj;
  Vec3 eye, forward, right, up;
  float planes[6][4] = {};  // left, right, bottom, top, near, far: (normal, offset), normals inward
  bool orthographic = false;
  float focalPixels = 1;    // viewport pixels per world unit at depth 1 (perspective)
  float orthoPixels = 1;    // viewport pixels per world unit (orthographic)
  float nearClip = 0.1f;
  int64_t frame = 0;

  // `viewportHeight` is in framebuffer pixels, the ones the frame is really drawn at.
  [[nodiscard]] static SceneView Of(const Camera& camera, int viewportHeight, int64_t frame);

  // False when the sphere lies wholly outside one of the view's planes.
  [[nodiscard]] bool Visible(Vec3 centre, float radius) const noexcept;
  // How many framebuffer pixels a length of `radius` at `centre` covers on screen.
  [[nodiscard]] float PixelsAcross(Vec3 centre, float radius) const noexcept;
};

}  // namespace hs::render
