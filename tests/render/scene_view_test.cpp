// The culling of a frame's view: a sphere is drawn unless it lies wholly outside one of the six
// planes. Each plane is found here from the camera's own projection (the pixel at the screen's
// edge, the depth of the near and far clip), independently of the clip-matrix rows the view takes
// its planes from; a sphere just inside a plane's reach by its radius is kept, one just beyond is
// culled. For a camera at the origin, one moved and turned, and an orthographic one.
#include "platform/render/scene_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"

namespace hs::render {
namespace {

struct Boundary {
  const char* name;
  Vec3 point;    // on the plane
  Vec3 outward;  // unit normal, away from the view
};

// The six planes of what `camera` shows, found from its projection functions.
std::vector<Boundary> Boundaries(const Camera& camera) {
  const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
  const Transform& t = camera.transform();
  const Vec3 centre = camera.ScreenToWorldPoint({w / 2, h / 2, 10});
  std::vector<Boundary> out;
  // A side plane holds the edge's ray and the screen axis along that edge.
  auto side = [&](const char* name, Vec2 pixel, Vec3 along) {
    const Vec3 p = camera.ScreenToWorldPoint({pixel.x, pixel.y, 10});
    Vec3 n = Normalized(Cross(along, camera.ScreenPointToRay(pixel).direction));
    if (Dot(n, centre - p) > 0) n = n * -1.0f;
    out.push_back({name, p, n});
  };
  side("left", {0, h / 2}, t.up());
  side("right", {w, h / 2}, t.up());
  side("top", {w / 2, 0}, t.right());
  side("bottom", {w / 2, h}, t.right());
  out.push_back({"near", camera.ScreenToWorldPoint({w / 2, h / 2, camera.nearClip}), t.forward() * -1.0f});
  out.push_back({"far", camera.ScreenToWorldPoint({w / 2, h / 2, camera.farClip}), t.forward()});
  return out;
}

void ExpectCulledOnlyBeyondEachPlane(const Camera& camera) {
  const SceneView view = SceneView::Of(camera, 1920, 1);
  EXPECT_TRUE(view.Visible(camera.ScreenToWorldPoint({540, 960, 10}), 0)) << "the middle of the view";
  for (const Boundary& b : Boundaries(camera)) {
    SCOPED_TRACE(b.name);
    for (const float radius : {0.0f, 0.5f, 4.0f}) {
      SCOPED_TRACE("radius " + std::to_string(radius));
      EXPECT_TRUE(view.Visible(b.point - b.outward * 0.05f, radius)) << "just inside";
      EXPECT_TRUE(view.Visible(b.point + b.outward * (radius - 0.05f), radius)) << "outside, but reaching in";
      EXPECT_FALSE(view.Visible(b.point + b.outward * (radius + 0.05f), radius)) << "wholly beyond";
    }
  }
}

class SceneViewCulling : public ::testing::Test {
 protected:
  Engine engine;  // the screen: 1080 x 1920
  Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
};

TEST_F(SceneViewCulling, AtTheOrigin) {
  camera.fieldOfView = 50;
  camera.farClip = 120;
  ExpectCulledOnlyBeyondEachPlane(camera);
}

TEST_F(SceneViewCulling, MovedAndTurned) {
  camera.fieldOfView = 35;
  camera.nearClip = 1;
  camera.farClip = 200;
  camera.transform().SetPosition({3, 12, -18});
  camera.transform().SetRotation(Quat::Euler(28, -20, 5));
  ExpectCulledOnlyBeyondEachPlane(camera);
}

TEST_F(SceneViewCulling, Orthographic) {
  camera.orthographic = true;
  camera.orthographicSize = 6;
  camera.farClip = 80;
  camera.transform().SetPosition({0, 5, -10});
  camera.transform().SetRotation(Quat::Euler(15, 0, 0));
  ExpectCulledOnlyBeyondEachPlane(camera);
}

}  // namespace
}  // namespace hs::render
