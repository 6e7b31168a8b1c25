// scene_view.cpp: the camera's view as the passes read it.
#include "platform/render/scene_view.h"

#include <algorithm>
#include <cmath>

namespace hs::render {

SceneView SceneView::Of(const Camera& camera, int viewportHeight, int64_t frame) {
  SceneView v;
  v.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
  const Transform& t = camera.transform();
  v.eye = t.position();
  v.forward = t.forward();
  v.right = t.right();
  v.up = t.up();
  v.frame = frame;
  v.orthographic = camera.orthographic;
  v.nearClip = std::max(camera.nearClip, 1e-3f);
  const float height = static_cast<float>(std::max(viewportHeight, 1));
  v.focalPixels = height / (2 * std::tan(camera.fieldOfView * 0.5f * kDegToRad));
  v.orthoPixels = height / (2 * std::max(camera.orthographicSize, 1e-4f));
  // The planes from the clip matrix's rows (row 3 plus or minus rows 0, 1 and 2), normalised so
  // that a plane's value at a point is its distance.
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = (i % 2) ? -1.0f : 1.0f;
    float len = 0;
    for (int c = 0; c < 4; ++c) {
      v.planes[i][c] = v.viewProj.At(3, c) + sign * v.viewProj.At(row, c);
      if (c < 3) len += v.planes[i][c] * v.planes[i][c];
    }
    len = std::sqrt(std::max(len, 1e-12f));
    for (float& p : v.planes[i]) p /= len;
  }
  return v;
}

bool SceneView::Visible(Vec3 c, float radius) const noexcept {
  for (const auto& pl : planes)
    if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -radius) return false;
  return true;
}

float SceneView::PixelsAcross(Vec3 centre, float radius) const noexcept {
  if (orthographic) return radius * orthoPixels;
  const float depth = std::max(Dot(centre - eye, forward), nearClip);
  return radius * focalPixels / depth;
}

}  // namespace hs::render
