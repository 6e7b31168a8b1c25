// The camera brain: which virtual camera the main camera follows (priority, then the latest
// activation), cuts and blends between them, and the camera left alone when none is live.
#include <gtest/gtest.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"

namespace hs {
namespace {

constexpr float kDt = 0.125f;  // exact in binary: blend times land on whole frames

class Brain : public ::testing::Test {
 protected:
  Engine engine;
  Camera& camera = MakeMainCamera();
  CameraBrain& brain = CameraBrain::Install(engine);

  Camera& MakeMainCamera() {
    GameObject& o = engine.CreateObject("Main Camera");
    o.tag = "MainCamera";
    return o.AddComponent<Camera>();
  }
  VirtualCamera& Virtual(const char* name, Vec3 position, int priority, float fov = 60) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    v.fieldOfView = fov;
    return v;
  }
  Vec3 at() const { return camera.transform().position(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
};

TEST_F(Brain, HighestPriorityWinsAndTheFirstPickIsACut) {
  Virtual("wide", {0, 10, 0}, 10);
  VirtualCamera& close = Virtual("close", {0, 5, 0}, 20, 40);
  Steps(1);
  EXPECT_EQ(brain.live(), &close);
  EXPECT_EQ(at(), (Vec3{0, 5, 0}));
  EXPECT_EQ(camera.fieldOfView, 40);
  EXPECT_FALSE(brain.isBlending());
}

TEST_F(Brain, EqualPrioritiesGoToTheLatestActivated) {
  VirtualCamera& a = Virtual("a", {1, 0, 0}, 10);
  VirtualCamera& b = Virtual("b", {2, 0, 0}, 10);
  brain.blendTime = 0;
  Steps(1);
  EXPECT_EQ(brain.live(), &b);

  a.gameObject().SetActive(false);
  a.gameObject().SetActive(true);
  Steps(1);
  EXPECT_EQ(brain.live(), &a);
  EXPECT_EQ(at(), (Vec3{1, 0, 0}));

  b.priority = 11;  // a raised priority beats the later activation
  Steps(1);
  EXPECT_EQ(brain.live(), &b);
}

TEST_F(Brain, SwitchBlendsFromTheOldPoseToTheNewOne) {
  Virtual("wall", {0, 10, -20}, 10, 60);
  VirtualCamera& level = Virtual("level", {8, 2, -4}, 5, 40);
  level.transform().SetEulerAngles({0, 90, 0});
  Steps(1);  // cut to "wall"

  level.priority = 30;
  Steps(1);  // the switch frame still shows the old pose
  EXPECT_TRUE(brain.isBlending());
  EXPECT_EQ(at(), (Vec3{0, 10, -20}));
  EXPECT_EQ(camera.fieldOfView, 60);

  Steps(2);  // half of the 0.5 s: the ease is symmetric, so half way there
  EXPECT_EQ(at(), (Vec3{4, 6, -12}));
  EXPECT_FLOAT_EQ(camera.fieldOfView, 50);
  EXPECT_NEAR(Angle(camera.transform().rotation(), Quat::Euler(0, 45, 0)), 0, 0.01f);

  Steps(1);
  EXPECT_GT(at().x, 6) << "eases out: more than three quarters of the way at three quarters of the time";
  Steps(1);
  EXPECT_FALSE(brain.isBlending());
  EXPECT_EQ(at(), (Vec3{8, 2, -4}));
  EXPECT_EQ(camera.fieldOfView, 40);
  EXPECT_NEAR(Angle(camera.transform().rotation(), level.transform().rotation()), 0, 0.01f);
}

// The blend runs in real time by default: a switch while the game is paused still completes.
TEST_F(Brain, BlendClockIsRealTimeUnlessAskedOtherwise) {
  Virtual("from", {0, 0, 0}, 10);
  VirtualCamera& to = Virtual("to", {10, 0, 0}, 5);
  Steps(1);
  engine.clock().SetTimeScale(0);
  to.priority = 20;
  Steps(5);
  EXPECT_EQ(at(), (Vec3{10, 0, 0}));

  brain.useUnscaledTime = false;
  to.priority = 0;
  Steps(5);
  EXPECT_EQ(at(), (Vec3{10, 0, 0})) << "paused game time: the blend does not advance";
  engine.clock().SetTimeScale(1);
  Steps(5);
  EXPECT_EQ(at(), (Vec3{0, 0, 0}));
}

TEST_F(Brain, CameraKeepsItsOwnPoseWithoutALiveVirtualCamera) {
  camera.transform().SetPosition({1, 2, 3});
  Steps(2);
  EXPECT_EQ(at(), (Vec3{1, 2, 3}));
  EXPECT_EQ(brain.live(), nullptr);

  VirtualCamera& v = Virtual("only", {5, 5, 5}, 10);
  Steps(1);
  EXPECT_EQ(at(), (Vec3{5, 5, 5})) << "from none to one is a cut";
  v.gameObject().SetActive(false);
  Steps(2);
  EXPECT_EQ(at(), (Vec3{5, 5, 5}));
}

TEST_F(Brain, FollowAndLookAtTrackTheirTargetsEveryFrame) {
  GameObject& ball = engine.CreateObject("ball");
  GameObject& hoop = engine.CreateObject("hoop");
  hoop.transform().SetPosition({0, 0, 50});
  VirtualCamera& chase = Virtual("chase", {0, 0, 0}, 10);
  chase.follow = &ball.transform();
  chase.followOffset = {0, 3, -6};
  chase.lookAt = &hoop.transform();

  for (float z : {0.0f, 10.0f}) {
    ball.transform().SetPosition({0, 0, z});
    Steps(1);
    EXPECT_EQ(at(), (Vec3{0, 3, z - 6}));
    const Vec3 towards = Normalized(hoop.transform().position() - at());
    EXPECT_NEAR(Dot(camera.transform().forward(), towards), 1, 1e-5f);
  }

  engine.DestroyImmediate(ball);  // a target that is gone no longer moves the camera
  chase.transform().SetPosition({7, 7, 7});
  Steps(1);
  EXPECT_EQ(at(), (Vec3{7, 7, 7}));
}

TEST_F(Brain, AFittedCameraKeepsItsWidthOnNarrowerScreensOnly) {
  // Designed at 9:16 with 50 degrees: a point on the edge of that view must stay on the screen's edge
  // on taller phones, while screens at least as wide keep the designed field of view.
  VirtualCamera& lane = Virtual("lane", {0, 0, 0}, 10, 50);
  lane.fitAspect = 9.0f / 16;
  const float depth = 40;
  const float edgeX = depth * std::tan(25 * kDegToRad) * (9.0f / 16);
  struct Case {
    int width, height;
    bool widens;
  };
  const Case cases[] = {{1080, 1920, false}, {1170, 2532, true}, {1080, 2520, true}, {1536, 2048, false}};
  for (const Case& c : cases) {
    engine.input().SetScreenSize(c.width, c.height);
    Steps(1);
    EXPECT_EQ(camera.fieldOfView > 50.01f, c.widens) << c.width << "x" << c.height;
    const Vec3 edge = camera.WorldToScreenPoint({edgeX, 0, depth});
    if (c.widens) EXPECT_NEAR(edge.x, static_cast<float>(c.width), 0.05f) << c.width << "x" << c.height;
    else EXPECT_EQ(camera.fieldOfView, 50);
  }
  lane.fitAspect = 0;  // off: the designed field of view on every screen
  Steps(1);
  EXPECT_EQ(camera.fieldOfView, 50);
}

}  // namespace
}  // namespace hs
