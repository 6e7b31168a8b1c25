// The screen rectangle a figure covers: each shape, turned and carried by its object, against the
// bounds of many points of its surface projected one by one.
#include "game/views/figure_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {
namespace {

constexpr float kPi = 3.14159265f;

// Points of the shape's surface in its own frame, sized as the renderer draws it: a capsule has
// round caps of its diameter, a cylinder and a cone are round, a torus is a round ring.
std::vector<Vec3> SurfacePoints(MeshShape shape, Vec3 size) {
  constexpr int n = 96;
  std::vector<Vec3> out;
  const float d = size.x;
  const auto ring = [&](float radius, float y) {
    for (int i = 0; i < n; ++i) {
      const float u = 2 * kPi * static_cast<float>(i) / n;
      out.push_back({radius * std::cos(u), y, radius * std::sin(u)});
    }
  };
  const auto ellipsoid = [&](Vec3 a, float lift) {
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j < n; ++j) {
        const float t = kPi * static_cast<float>(i) / n, u = 2 * kPi * static_cast<float>(j) / n;
        const float y = a.y * std::cos(t);
        out.push_back({a.x * std::sin(t) * std::cos(u), y + (y >= 0 ? lift : -lift), a.z * std::sin(t) * std::sin(u)});
      }
  };
  switch (shape) {
    case MeshShape::Box:
    case MeshShape::Plane: {
      const float h = shape == MeshShape::Plane ? 0 : size.y / 2;
      for (float x : {-size.x / 2, size.x / 2})
        for (float y : {-h, h})
          for (float z : {-size.z / 2, size.z / 2}) out.push_back({x, y, z});
      break;
    }
    case MeshShape::Sphere: ellipsoid(size * 0.5f, 0); break;
    case MeshShape::Ball: ellipsoid({d / 2, d / 2, d / 2}, 0); break;
    case MeshShape::Capsule: ellipsoid({d / 2, d / 2, d / 2}, std::max(size.y - d, 0.0f) / 2); break;
    case MeshShape::Cylinder:
      ring(d / 2, -size.y / 2);
      ring(d / 2, size.y / 2);
      break;
    case MeshShape::Cone:
      ring(d / 2, -size.y / 2);
      out.push_back({0, size.y / 2, 0});
      break;
    case MeshShape::Torus: {
      const float tube = std::min(size.y, size.x) / 2, radius = size.x / 2 - tube;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const float u = 2 * kPi * static_cast<float>(i) / n, v = 2 * kPi * static_cast<float>(j) / n;
          const float r = radius + tube * std::cos(v);
          out.push_back({r * std::cos(u), tube * std::sin(v), r * std::sin(u)});
        }
      break;
    }
  }
  return out;
}

class FigureOutlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreenSize(1170, 2532);
    GameObject& eye = engine.CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    camera->isMain = true;
    camera->fieldOfView = 55;
    eye.transform().SetPosition({0, 39, -19.5f});
    eye.transform().SetRotation(Quat::Euler(47, 0, 0));
  }

  // The bounds of the part's surface points as the camera projects them.
  Rect Sampled(const MeshRenderer& part) const {
    const Mat4 frame = part.transform().localToWorld() * Mat4::TRS(part.offset, Quat::Euler(part.rotation), {1, 1, 1});
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec3 p : SurfacePoints(part.shape, part.size)) {
      const Vec3 s = camera->WorldToScreenPoint(frame.MultiplyPoint(p));
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(FigureOutlineTest, EachShapeTurnedAndCarriedCoversWhatItsSurfaceCovers) {
  struct Case {
    MeshShape shape;
    Vec3 size, offset, rotation;
  };
  const Case cases[] = {
      {MeshShape::Box, {0.75f, 0.8f, 0.42f}, {0, 1.35f, 0}, {}},
      {MeshShape::Box, {1.2f, 0.8f, 0.06f}, {0.3f, 3.7f, -0.15f}, {10, 30, 5}},
      {MeshShape::Sphere, {0.5f, 0.55f, 0.5f}, {0, 2.02f, 0}, {}},
      {MeshShape::Sphere, {0.62f, 0.62f, 0.9f}, {0.2f, 2, 0.1f}, {0, 45, 20}},
      {MeshShape::Ball, {0.85f, 0.85f, 0.85f}, {0, 2.2f, 0}, {}},
      {MeshShape::Capsule, {0.28f, 1.0f, 0.28f}, {-0.2f, 0.5f, 0}, {}},
      {MeshShape::Capsule, {0.22f, 0.8f, 0.22f}, {0.5f, 1.35f, 0.15f}, {-80, 0, 0}},
      {MeshShape::Capsule, {0.6f, 1.9f, 0.6f}, {0, 0.3f, 0}, {90, 0, 0}},
      {MeshShape::Cylinder, {0.12f, 1.5f, 0.12f}, {0, 2.9f, -0.2f}, {}},
      {MeshShape::Cylinder, {0.5f, 0.3f, 0.5f}, {0, 1, 0}, {60, 0, 30}},
      {MeshShape::Cone, {0.6f, 0.5f, 0.6f}, {0, 3.2f, 0.3f}, {180, 0, 0}},
      {MeshShape::Cone, {0.8f, 1.2f, 0.8f}, {0, 1, 0}, {0, 0, 70}},
      {MeshShape::Torus, {0.75f, 0.07f, 0.75f}, {0, 3.45f, 0.3f}, {}},
      {MeshShape::Torus, {0.52f, 0.08f, 0.52f}, {0, 2.12f, 0}, {80, 0, 0}},
      {MeshShape::Plane, {2, 1, 3}, {0, 0.01f, 0}, {0, 25, 0}},
  };
  // The figure stands at the spawn line and at the wall, turned to face the wall, once scaled up.
  const struct {
    Vec3 position;
    float scale;
  } places[] = {{{-10, 0, 62}, 1}, {{11, 0, 70}, 1}, {{3, 0, 1}, 1}, {{0, 0, 40}, 1.4f}};
  for (const auto& place : places) {
    GameObject& figure = engine.CreateObject("Figure");
    figure.transform().SetPosition(place.position);
    figure.transform().SetRotation(Quat::Euler(0, 180, 0));
    figure.transform().SetLocalScale({place.scale, place.scale, place.scale});
    for (const Case& c : cases) {
      GameObject& holder = engine.CreateObject("Part", &figure.transform());
      MeshRenderer& part = holder.AddComponent<MeshRenderer>(c.shape, c.size, Color{}, c.offset);
      part.rotation = c.rotation;
      const std::optional<Rect> got = OutlineOnScreen(*camera, holder);
      ASSERT_TRUE(got.has_value());
      const Rect want = Sampled(part);
      const auto where = [&] {
        return "shape " + std::to_string(static_cast<int>(c.shape)) + " at z " + std::to_string(place.position.z);
      };
      // The sampled surface lies inside the true one by a hair (96 steps round).
      EXPECT_NEAR(got->x, want.x, 0.05f) << where();
      EXPECT_NEAR(got->y, want.y, 0.05f) << where();
      EXPECT_NEAR(got->xMax(), want.xMax(), 0.05f) << where();
      EXPECT_NEAR(got->yMax(), want.yMax(), 0.05f) << where();
      engine.DestroyImmediate(holder);
    }
    engine.DestroyImmediate(figure);
  }
}

TEST_F(FigureOutlineTest, AFigureIsTheBoundsOfItsShownPartsAndNothingBehindTheEye) {
  GameObject& figure = engine.CreateObject("Figure");
  figure.transform().SetPosition({0, 0, 30});
  GameObject& legs = engine.CreateObject("Legs", &figure.transform());
  legs.AddComponent<MeshRenderer>(MeshShape::Box, Vec3{0.5f, 1, 0.3f}, Color{}, Vec3{0, 0.5f, 0});
  GameObject& head = engine.CreateObject("Head", &figure.transform());
  head.AddComponent<MeshRenderer>(MeshShape::Sphere, Vec3{0.5f, 0.5f, 0.5f}, Color{}, Vec3{0, 1.8f, 0});
  GameObject& hat = engine.CreateObject("Hat", &figure.transform());
  MeshRenderer& hatMesh = hat.AddComponent<MeshRenderer>(MeshShape::Cone, Vec3{0.4f, 1, 0.4f}, Color{}, Vec3{0, 2.5f, 0});

  const Rect l = *OutlineOnScreen(*camera, legs), h = *OutlineOnScreen(*camera, head), c = *OutlineOnScreen(*camera, hat);
  const Rect all = *OutlineOnScreen(*camera, figure);
  EXPECT_FLOAT_EQ(all.y, std::min({l.y, h.y, c.y}));
  EXPECT_FLOAT_EQ(all.yMax(), std::max({l.yMax(), h.yMax(), c.yMax()}));
  EXPECT_FLOAT_EQ(all.x, std::min({l.x, h.x, c.x}));
  EXPECT_FLOAT_EQ(all.xMax(), std::max({l.xMax(), h.xMax(), c.xMax()}));

  hatMesh.SetEnabled(false);  // a hidden part is not seen
  EXPECT_FLOAT_EQ(OutlineOnScreen(*camera, figure)->y, std::min(l.y, h.y));
  hatMesh.SetEnabled(true);
  hat.SetActive(false);
  EXPECT_FLOAT_EQ(OutlineOnScreen(*camera, figure)->y, std::min(l.y, h.y));
  head.SetActive(false);
  legs.SetActive(false);
  EXPECT_EQ(OutlineOnScreen(*camera, figure), std::nullopt);

  legs.SetActive(true);
  figure.transform().SetPosition({0, 60, -40});  // behind the camera
  EXPECT_EQ(OutlineOnScreen(*camera, figure), std::nullopt);
}

}  // namespace
}  // namespace hs::game
