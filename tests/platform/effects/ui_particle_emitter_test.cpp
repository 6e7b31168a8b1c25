// HUD particles at fixed frames: landing on the target at the travel time, in real or scaled time,
// staggered launches, moving and vanished targets, the all-arrived event and removal, and seeds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/effects/ui_particle_emitter.h"

namespace hs {
namespace {

constexpr float kDt = 1.0f / 60;

UIParticleSettings Settings(int count, float travel) {
  UIParticleSettings s;
  s.burstCount = count;
  s.travelTime = travel;
  s.burstOnEnable = false;
  return s;
}

class UIParticleEmitterTest : public ::testing::Test {
 protected:
  UIParticleEmitter& Make(const UIParticleSettings& s, Vec2 at = {}) {
    GameObject& o = engine.CreateObject("burst");
    o.transform().SetPosition({at.x, at.y, 0});
    UIParticleEmitter& e = o.AddComponent<UIParticleEmitter>(s);
    e.onParticleArrived.Subscribe(e, [this](int index, Vec2 point) { arrivals.emplace_back(index, point); });
    e.onAllArrived.Subscribe(e, [this] { ++allArrived; });
    return e;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  Engine engine;
  std::vector<std::pair<int, Vec2>> arrivals;
  int allArrived = 0;
};

TEST_F(UIParticleEmitterTest, RealTimeParticlesLandAtTheTravelTimeWhileTheGameIsPaused) {
  UIParticleSettings s = Settings(5, 0.5f);
  s.useUnscaledTime = true;
  UIParticleEmitter& e = Make(s, {10, 10});
  e.SetTarget(Vec2{300, 600});
  engine.clock().SetTimeScale(0);
  e.Burst();
  Steps(29);
  EXPECT_TRUE(arrivals.empty());
  EXPECT_EQ(e.particles().size(), 5u);
  Steps(1);
  const std::vector<std::pair<int, Vec2>> expected{
      {0, {300, 600}}, {1, {300, 600}}, {2, {300, 600}}, {3, {300, 600}}, {4, {300, 600}}};
  EXPECT_EQ(arrivals, expected);
  EXPECT_EQ(allArrived, 1);
  EXPECT_FALSE(e.isBusy());
  Steps(30);
  EXPECT_EQ(allArrived, 1);
}

TEST_F(UIParticleEmitterTest, ScaledParticlesWaitWhileTheGameIsPaused) {
  UIParticleEmitter& e = Make(Settings(3, 0.5f));
  e.SetTarget(Vec2{100, 100});
  e.Burst();
  engine.clock().SetTimeScale(0);
  Steps(60);
  EXPECT_TRUE(arrivals.empty());
  for (const UIParticle& p : e.particles()) EXPECT_EQ(p.position, (Vec2{0, 0}));
  engine.clock().SetTimeScale(1);
  Steps(30);
  EXPECT_EQ(arrivals.size(), 3u);
}

TEST_F(UIParticleEmitterTest, WithoutSpreadAParticleAcceleratesAlongTheStraightLine) {
  UIParticleSettings s = Settings(1, 0.5f);
  s.spread = 0;
  UIParticleEmitter& e = Make(s);
  e.SetTarget(Vec2{100, 200});
  e.Burst();
  Steps(15);  // half the flight covers a quarter of the way: it is drawn in
  ASSERT_EQ(e.particles().size(), 1u);
  EXPECT_NEAR(e.particles()[0].position.x, 25, 1e-3);
  EXPECT_NEAR(e.particles()[0].position.y, 50, 1e-3);
}

TEST_F(UIParticleEmitterTest, StaggeredLaunchesLandOneIntervalApart) {
  UIParticleSettings s = Settings(3, 0.5f);
  s.launchInterval = 0.1f;
  UIParticleEmitter& e = Make(s);
  e.Burst();
  ASSERT_EQ(e.particles().size(), 3u);
  EXPECT_FALSE(e.particles()[1].launched());
  const int landedAfter[][2] = {{29, 0}, {30, 1}, {35, 1}, {36, 2}, {41, 2}, {42, 3}};
  int stepped = 0;
  for (const auto& [steps, landed] : landedAfter) {
    Steps(steps - stepped);
    stepped = steps;
    EXPECT_EQ(arrivals.size(), static_cast<size_t>(landed)) << "after " << steps << " steps";
  }
  EXPECT_EQ(arrivals[2].first, 2);
  EXPECT_EQ(allArrived, 1);
}

TEST_F(UIParticleEmitterTest, FollowsAMovingTargetAndKeepsItsLastPlaceWhenItDies) {
  GameObject& bar = engine.CreateObject("xp bar");
  bar.transform().SetPosition({50, 80, 0});
  UIParticleEmitter& e = Make(Settings(1, 0.5f));
  e.SetTarget(bar.transform());
  e.Burst();
  Steps(10);
  bar.transform().SetPosition({70, 90, 0});
  Steps(5);
  engine.Destroy(bar);
  Steps(15);
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].second, (Vec2{70, 90}));
}

TEST_F(UIParticleEmitterTest, ATargetProviderIsAskedEveryStep) {
  UIParticleEmitter& e = Make(Settings(1, 0.25f));
  float x = 0;
  e.SetTarget([&x] { return Vec2{x, 5}; });
  e.Burst();
  Steps(10);
  x = 42;
  Steps(5);
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].second, (Vec2{42, 5}));
}

TEST_F(UIParticleEmitterTest, BurstsWhenShownAndRemovesItsObjectWhenDone) {
  GameObject& o = engine.CreateObject("celebration");
  const ObjectId id = o.id();
  o.SetActive(false);
  UIParticleSettings s = Settings(4, 0.5f);
  s.burstOnEnable = true;
  s.destroyWhenDone = true;
  UIParticleEmitter& e = o.AddComponent<UIParticleEmitter>(s);
  e.onAllArrived.SubscribeUnowned([this] { ++allArrived; });
  EXPECT_FALSE(e.isBusy());
  o.SetActive(true);
  EXPECT_EQ(e.particles().size(), 4u);
  Steps(30);
  EXPECT_EQ(allArrived, 1);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(UIParticleEmitterTest, ABurstDuringAnotherDelaysTheAllArrivedEvent) {
  UIParticleEmitter& e = Make(Settings(2, 0.5f));
  e.Burst();
  Steps(15);
  e.Burst();
  Steps(15);
  EXPECT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(allArrived, 0);
  Steps(15);
  EXPECT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(allArrived, 1);
}

TEST_F(UIParticleEmitterTest, TheSameSeedFliesTheSamePaths) {
  auto pathsAfter = [this](uint64_t seed) {
    UIParticleSettings s = Settings(6, 0.5f);
    s.seed = seed;
    UIParticleEmitter& e = Make(s);
    e.SetTarget(Vec2{200, 200});
    e.Burst();
    Steps(10);
    std::vector<Vec2> out;
    for (const UIParticle& p : e.particles()) out.push_back(p.position);
    engine.DestroyImmediate(e.gameObject());
    return out;
  };
  EXPECT_EQ(pathsAfter(1), pathsAfter(1));
  EXPECT_NE(pathsAfter(1), pathsAfter(2));
}

}  // namespace
}  // namespace hs
