// Projections between world and screen: known pixels, the screen centre, round trips through
// ScreenToWorldPoint and ScreenPointToRay, agreement with the renderer's matrices, and which camera
// is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"

namespace hs {
namespace {

::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float eps) {
  if (Length(actual - expected) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Distance from a point to the line of a ray.
float DistanceToRay(const Ray& ray, Vec3 p) {
  const Vec3 d = p - ray.origin;
  return Length(d - ray.direction * Dot(d, ray.direction));
}

class CameraTest : public ::testing::Test {
 protected:
  Engine engine;
  Camera& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
};

// With a 90 degree field of view, a point one unit ahead and one unit up sits on the top edge.
TEST_F(CameraTest, KnownPointsLandOnKnownPixels) {
  camera.fieldOfView = 90;
  const float halfWidth = 1080.0f / 1920.0f;  // at depth 1
  EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({0, 1, 1}), {540, 0, 1}, 1e-3f));
  EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({halfWidth, 0, 1}), {1080, 960, 1}, 1e-3f));
  EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({-2 * halfWidth, -2, 4}), {270, 1440, 4}, 1e-3f));

  // The aspect follows the screen: on a landscape screen the same point is no longer at the edge.
  engine.input().SetScreenSize(1920, 1080);
  EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({halfWidth, 0, 1}), {1263.75f, 540, 1}, 1e-2f));

  camera.transform().SetPosition({0, 0, -10});  // moving back ten units moves the depth too
  EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({0, 0, 0}), {960, 540, 10}, 1e-3f));
}

TEST_F(CameraTest, ScreenCentreLooksAlongTheCameraForward) {
  camera.transform().SetPosition({3, 4, -5});
  camera.transform().SetEulerAngles({30, 45, 0});
  const Ray ray = camera.ScreenPointToRay({540, 960});
  EXPECT_TRUE(VecNear(ray.direction, camera.transform().forward(), 1e-5f));
  EXPECT_TRUE(VecNear(ray.origin, Vec3{3, 4, -5} + camera.transform().forward() * camera.nearClip, 1e-4f));
  EXPECT_TRUE(VecNear(camera.ScreenToWorldPoint({540, 960, 60}), Vec3{3, 4, -5} + camera.transform().forward() * 60,
                      1e-3f));
}

struct RoundTripCase {
  bool orthographic;
  Vec3 point;
};

class RoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, WorldToScreenAndBackMeetsThePoint) {
  camera.orthographic = GetParam().orthographic;
  camera.orthographicSize = 12;
  camera.fieldOfView = 50;
  camera.transform().SetPosition({0, 18, -22});
  camera.transform().SetEulerAngles({35, -10, 0});
  const Vec3 p = GetParam().point;

  const Vec3 screen = camera.WorldToScreenPoint(p);
  EXPECT_GT(screen.z, 0) << "the point is in front";
  EXPECT_TRUE(VecNear(camera.ScreenToWorldPoint(screen), p, 1e-3f));
  const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
  EXPECT_NEAR(Length(ray.direction), 1, 1e-5f);
  EXPECT_NEAR(DistanceToRay(ray, p), 0, 1e-3f);
  EXPECT_GT(Dot(p - ray.origin, ray.direction), 0) << "the ray runs towards the point";

  // The renderer's matrices put the point on the same pixel.
  const Vec3 ndc = (camera.ProjectionMatrix() * camera.ViewMatrix()).MultiplyPoint(p);
  EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, screen.x, 1e-2f);
  EXPECT_NEAR((1 - ndc.y) * 0.5f * 1920, screen.y, 1e-2f);
  EXPECT_GT(ndc.z, -1);
  EXPECT_LT(ndc.z, 1);
}

INSTANTIATE_TEST_SUITE_P(Points, RoundTrip,
                         ::testing::Values(RoundTripCase{false, {0, 0, 0}}, RoundTripCase{false, {4, 1.65f, 90}},
                                           RoundTripCase{false, {-6, 0, 30}}, RoundTripCase{true, {0, 0, 0}},
                                           RoundTripCase{true, {4, 1.65f, 40}}, RoundTripCase{true, {-6, 3, 10}}));

TEST(MainCamera, FirstActiveEnabledCameraTaggedOrFlagged) {
  Engine engine;
  EXPECT_EQ(Camera::Main(engine), nullptr);
  Camera& untagged = engine.CreateObject("side").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine), nullptr);

  GameObject& first = engine.CreateObject("first");
  first.tag = "MainCamera";
  Camera& tagged = first.AddComponent<Camera>();
  untagged.isMain = true;
  EXPECT_EQ(Camera::Main(engine), &untagged) << "created first";

  untagged.SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), &tagged);
  first.SetActive(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

}  // namespace
}  // namespace hs
