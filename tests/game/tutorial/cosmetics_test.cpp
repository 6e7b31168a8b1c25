// The cosmetic behaviours: the pulses, the billboard, the orientation lock and the clip tester.
#include <gtest/gtest.h>

#include "game/tutorial/cosmetics.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/clip_player.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"

namespace hs::game {
namespace {

class CosmeticsTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  GameObject& Make(const char* name) { return engine.CreateObject(name); }
  Engine engine;
};

struct Pulse {
  const char* name;
  bool hand;       // HandAnim, else TextAnim
  float timeScale;
  int frames;
  float scale;
};

class PulseTest : public CosmeticsTest, public ::testing::WithParamInterface<Pulse> {};

TEST_P(PulseTest, ScaleAfterSomeFrames) {
  engine.clock().SetTimeScale(GetParam().timeScale);
  GameObject& o = Make("Pulsing");
  if (GetParam().hand) o.AddComponent<HandAnim>();
  else o.AddComponent<TextAnim>();
  Step(GetParam().frames);
  EXPECT_NEAR(o.transform().localScale().x, GetParam().scale, 1e-4f);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, o.transform().localScale().z);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PulseTest,
    ::testing::Values(Pulse{"HandAtItsTop", true, 1, 18, 1.2f}, Pulse{"HandBackAfterAPeriod", true, 1, 36, 1.0f},
                      Pulse{"HandPulsesWhilePaused", true, 0, 18, 1.2f}, Pulse{"HandHalfway", true, 0, 9, 1.1f},
                      Pulse{"LabelAtItsTop", false, 1, 42, 1.1f}, Pulse{"LabelBackAfterAPeriod", false, 1, 84, 1.0f},
                      Pulse{"LabelFrozenWhilePaused", false, 0, 42, 1.0f}),
    [](const ::testing::TestParamInfo<Pulse>& p) { return std::string(p.param.name); });

TEST_F(CosmeticsTest, AFloorImageKeepsItsWorldRotationWhileItsParentTurns) {
  GameObject& parent = Make("Barrel");
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& floor = engine.CreateObject("Floor", &parent.transform());
  floor.transform().SetLocalEulerAngles({-90, 0, 0});
  floor.AddComponent<BombFloorImage>();
  Step();
  const Quat kept = floor.transform().rotation();
  parent.transform().Rotate({90, 0, 0});
  Step();
  EXPECT_LT(Angle(floor.transform().rotation(), kept), 1e-3f);
}

TEST_F(CosmeticsTest, ABillboardFacesAwayFromTheCameraWhereverItMoves) {
  GameObject& cam = Make("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  cam.transform().SetPosition({0, 16, -14});
  GameObject& sign = Make("Sign");
  sign.transform().SetPosition({3, 2, 30});
  sign.AddComponent<LookAtCam>();
  for (Vec3 camAt : {Vec3{0, 16, -14}, Vec3{-10, 5, 0}}) {
    cam.transform().SetPosition(camAt);
    Step();
    const Vec3 away = Normalized(sign.transform().position() - camAt);
    EXPECT_GT(Dot(sign.transform().forward(), away), 0.9999f) << camAt.x;
    EXPECT_GT(sign.transform().up().y, 0);  // upright
  }
}

TEST_F(CosmeticsTest, TheClipTesterShootsOnAAndReturnsToIdleAfterItsDelayPerPress) {
  engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
  GameObject& o = Make("Tester");
  o.SetActive(false);
  auto& clips = o.AddComponent<ClipPlayer>(std::vector<LegacyClip>{{"Idle", 1, true}, {"Shoot", 2, false}});
  o.AddComponent<deneme>().delay = 0.5f;
  o.SetActive(true);
  Step();
  EXPECT_EQ(clips.currentClip(), "Idle");
  auto press = [&] {
    engine.input().QueueKey(Key::A, true);
    Step();
    engine.input().QueueKey(Key::A, false);
  };
  press();
  EXPECT_EQ(clips.currentClip(), "Shoot");
  Step(11);  // 0.2 s after the first press
  press();   // a second press before the first one's return
  Step(16);  // 0.48 s after the first
  EXPECT_EQ(clips.currentClip(), "Shoot");
  Step(3);   // 0.53 s: the first press's return
  EXPECT_EQ(clips.currentClip(), "Idle");
}

}  // namespace
}  // namespace hs::game
