// figure_outline.cpp: the extreme points of each mesh shape and their projection.
#include "game/views/figure_outline.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

namespace {

float Sign(float v) noexcept { return v < 0 ? -1.0f : 1.0f; }

// The point of an ellipsoid of semi-axes `a` (about the origin) farthest along v.
Vec3 EllipsoidExtreme(Vec3 a, Vec3 v) noexcept {
  const Vec3 av = Scale(a, v);
  const float len = Length(av);
  if (len <= 0) return {};
  return Scale(a, av) * (1 / len);
}

// The point of the part's own shape (in its unturned, unmoved frame) farthest along v, sized as
// the renderer sizes it.
Vec3 ShapeExtreme(MeshShape shape, Vec3 size, Vec3 v) noexcept {
  const float d = size.x;
  switch (shape) {
    case MeshShape::Box: return {Sign(v.x) * size.x / 2, Sign(v.y) * size.y / 2, Sign(v.z) * size.z / 2};
    case MeshShape::Sphere: return EllipsoidExtreme(size * 0.5f, v);
    case MeshShape::Ball: return EllipsoidExtreme({d / 2, d / 2, d / 2}, v);
    case MeshShape::Capsule: {
      // A ball of the diameter, its two halves drawn apart to the full height.
      const float stretch = std::max(size.y - d, 0.0f) / 2;
      return EllipsoidExtreme({d / 2, d / 2, d / 2}, v) + Vec3{0, Sign(v.y) * stretch, 0};
    }
    case MeshShape::Cylinder:
      return EllipsoidExtreme({d / 2, 0, d / 2}, v) + Vec3{0, Sign(v.y) * size.y / 2, 0};
    case MeshShape::Cone: {
      const Vec3 tip{0, size.y / 2, 0};
      const Vec3 rim = EllipsoidExtreme({d / 2, 0, d / 2}, v) - Vec3{0, size.y / 2, 0};
      return Dot(tip, v) >= Dot(rim, v) ? tip : rim;
    }
    case MeshShape::Torus: {
      const float tube = std::min(size.y, size.x) / 2;
      const float ring = size.x / 2 - tube;
      return EllipsoidExtreme({ring, 0, ring}, v) + EllipsoidExtreme({tube, tube, tube}, v);
    }
    case MeshShape::Plane: return {Sign(v.x) * size.x / 2, 0, Sign(v.z) * size.z / 2};
  }
  return {};
}

// The part's frame: its object's world transform, then its offset and turn.
Mat4 PartFrame(const MeshRenderer& part) noexcept {
  return part.transform().localToWorld() * Mat4::TRS(part.offset, Quat::Euler(part.rotation), {1, 1, 1});
}

}  // namespace

Vec3 PartExtreme(const MeshRenderer& part, Vec3 towards) noexcept {
  const Mat4 frame = PartFrame(part);
  // The direction carried back into the part's frame: the transpose of the frame's linear part.
  const auto axis = [&](int c) { return Vec3{frame.At(0, c), frame.At(1, c), frame.At(2, c)}; };
  const Vec3 local{Dot(axis(0), towards), Dot(axis(1), towards), Dot(axis(2), towards)};
  return frame.MultiplyPoint(ShapeExtreme(part.shape, part.size, local));
}

std::optional<Rect> OutlineOnScreen(const Camera& camera, const GameObject& figure) {
  const Transform& eye = camera.transform();
  const Vec3 right = eye.right(), up = eye.up();
  // The normal, pointing to the screen's top (or right) edge, of the plane through the eye that
  // holds the screen row (or column) through the point.
  const auto edgeNormal = [&](Vec3 point, int edge) {
    const Vec3 sight = camera.orthographic ? eye.forward() : point - eye.position();
    const Vec3 n = edge < 2 ? Normalized(Cross(sight, right)) : Normalized(Cross(up, sight));
    return edge % 2 == 0 ? n : -n;
  };
  float left = 0, top = 0, rightEdge = 0, bottom = 0;
  bool any = false;
  for (const MeshRenderer* part : figure.GetComponentsInChildren<MeshRenderer>()) {
    if (!part->isActiveAndEnabled()) continue;
    const Vec3 centre = PartFrame(*part).MultiplyPoint({});
    for (int edge = 0; edge < 4; ++edge) {  // top, bottom, right, left
      // The plane through the centre first, then through the extreme point found: two turns bring
      // it to the tangent plane of a part seen from tens of units away.
      Vec3 extreme = PartExtreme(*part, edgeNormal(centre, edge));
      for (int turn = 0; turn < 2; ++turn) extreme = PartExtreme(*part, edgeNormal(extreme, edge));
      const Vec3 s = camera.WorldToScreenPoint(extreme);
      if (s.z <= 0) return std::nullopt;
      if (!any) {
        left = rightEdge = s.x;
        top = bottom = s.y;
        any = true;
      }
      left = std::min(left, s.x);
      rightEdge = std::max(rightEdge, s.x);
      top = std::min(top, s.y);
      bottom = std::max(bottom, s.y);
    }
  }
  if (!any) return std::nullopt;
  return Rect{left, top, rightEdge - left, bottom - top};
}

}  // namespace hs::game
