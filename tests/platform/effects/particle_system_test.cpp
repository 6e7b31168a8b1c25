// Particle systems stepped by the engine at fixed frames: emission counts, lifetimes, play and stop,
// the cap, seeds, paused time, simulation spaces, shapes and stop actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"

namespace hs {
namespace {

constexpr float kDt = 1.0f / 60;

// A preset whose particles outlive every test and never move, so counts are all that changes.
ParticlePreset Still() {
  ParticlePreset p;
  p.startLifetime = 100;
  p.startSpeed = 0;
  p.emission.rateOverTime = 0;
  p.maxParticles = 1000;
  return p;
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem& Make(const ParticlePreset& preset, Vec3 at = {}) {
    GameObject& o = engine.CreateObject("fx");
    o.transform().SetPosition(at);
    return o.AddComponent<ParticleSystem>(preset);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  Engine engine;
};

TEST_F(ParticleSystemTest, EmitsExactCountsOverFixedSteps) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    int steps;
    size_t expected;
  };
  const Case cases[] = {
      {"rate 10/s for 1 s", 10, {}, 1, true, 60, 10},
      {"rate 30/s for 0.5 s", 30, {}, 1, true, 30, 15},
      {"rate 10/s stops with a 0.5 s cycle", 10, {}, 0.5f, false, 120, 5},
      {"burst at 0 fires on the first step", 0, {{0, 5}}, 1, false, 1, 5},
      {"second burst not yet due", 0, {{0, 3}, {0.5f, 4}}, 1, false, 20, 3},
      {"second burst due", 0, {{0, 3}, {0.5f, 4}}, 1, false, 40, 7},
      {"looping burst fires each 0.5 s cycle", 0, {{0, 2}}, 0.5f, true, 75, 6},
      {"non-looping burst fires once", 0, {{0, 2}}, 0.5f, false, 75, 2},
      {"bursts and rate add up", 20, {{0, 4}}, 1, true, 30, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticlePreset p = Still();
    p.emission.rateOverTime = c.rate;
    p.emission.bursts = c.bursts;
    p.duration = c.duration;
    p.looping = c.looping;
    ParticleSystem& ps = Make(p);
    Steps(c.steps);
    EXPECT_EQ(ps.particleCount(), c.expected);
    engine.DestroyImmediate(ps.gameObject());
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticlePreset p = Still();
  p.startLifetime = 0.5f;
  p.duration = 0.3f;
  p.emission.bursts = {{0, 4}};
  ParticleSystem& ps = Make(p);
  Steps(1);  // born at the end of this step, at age 0
  Steps(29);
  EXPECT_EQ(ps.particleCount(), 4u);
  EXPECT_NEAR(ps.particles()[0].age, 29 * kDt, 1e-5);
  EXPECT_TRUE(ps.isPlaying()) << "a finished cycle plays on while particles live";
  Steps(1);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirRampsOverALife) {
  ParticlePreset p = Still();
  p.startLifetime = 1;
  p.startSize = 2;
  p.startColor = Rgba{1, 0.5f, 0, 1};
  p.colorOverLifetime = {{1, 1, 1, 1}, {0, 1, 1, 0}};
  p.sizeOverLifetime = {1, 0.5f};
  p.emission.bursts = {{0, 1}};
  ParticleSystem& ps = Make(p);
  Steps(1);
  EXPECT_EQ(ps.particles()[0].color, (Rgba{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(ps.particles()[0].size, 2);
  Steps(30);  // half its life
  const Particle& half = ps.particles()[0];
  EXPECT_NEAR(half.color.r, 0.5f, 1e-4);
  EXPECT_NEAR(half.color.g, 0.5f, 1e-4);
  EXPECT_NEAR(half.color.a, 0.5f, 1e-4);
  EXPECT_NEAR(half.size, 1.5f, 1e-4);
}

TEST_F(ParticleSystemTest, StopEndsEmissionClearRemovesParticles) {
  ParticlePreset p = Still();
  p.looping = true;
  p.emission.rateOverTime = 60;  // one a step
  ParticleSystem& ps = Make(p);
  Steps(10);
  ASSERT_EQ(ps.particleCount(), 10u);

  ps.Clear();  // while playing: the particles go, emission goes on
  EXPECT_TRUE(ps.isPlaying());
  Steps(5);
  EXPECT_EQ(ps.particleCount(), 5u);

  ps.Stop();  // the live particles stay and age; nothing new comes
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isAlive());
  const float age = ps.particles()[0].age;
  Steps(5);
  EXPECT_EQ(ps.particleCount(), 5u);
  EXPECT_GT(ps.particles()[0].age, age);

  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleSystemTest, PlayingAgainRestartsTheCycleSoEachHitBursts) {
  ParticlePreset p = Still();
  p.playOnAwake = false;
  p.emission.bursts = {{0, 3}};
  ParticleSystem& ps = Make(p);
  Steps(5);
  EXPECT_EQ(ps.particleCount(), 0u);
  ps.Play();
  Steps(10);
  ps.Play();
  Steps(1);
  EXPECT_EQ(ps.particleCount(), 6u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsBurstsRatesAndEmit) {
  ParticlePreset p = Still();
  p.maxParticles = 10;
  p.looping = true;
  p.emission.rateOverTime = 120;
  p.emission.bursts = {{0, 50}};
  ParticleSystem& ps = Make(p);
  Steps(1);
  EXPECT_EQ(ps.particleCount(), 10u);
  ps.Emit(5);
  Steps(30);
  EXPECT_EQ(ps.particleCount(), 10u);
}

TEST_F(ParticleSystemTest, HidingTheObjectClearsItAndShowingItPlaysAgain) {
  ParticlePreset p = Still();
  p.emission.bursts = {{0, 3}};
  ParticleSystem& ps = Make(p);
  Steps(2);
  ps.gameObject().SetActive(false);
  EXPECT_EQ(ps.particleCount(), 0u);
  EXPECT_FALSE(ps.isPlaying());
  Steps(2);
  ps.gameObject().SetActive(true);
  Steps(1);
  EXPECT_EQ(ps.particleCount(), 3u);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesScaledSystemsButNotUnscaledOnes) {
  ParticlePreset p = Still();
  p.looping = true;
  p.startSpeed = 2;
  p.emission.rateOverTime = 30;
  ParticleSystem& scaled = Make(p);
  p.useUnscaledTime = true;
  ParticleSystem& unscaled = Make(p);
  Steps(10);
  const std::vector<Particle> before(scaled.particles().begin(), scaled.particles().end());
  const size_t unscaledBefore = unscaled.particleCount();

  engine.clock().SetTimeScale(0);
  Steps(30);
  ASSERT_EQ(scaled.particleCount(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(scaled.particles()[i].position, before[i].position);
    EXPECT_EQ(scaled.particles()[i].age, before[i].age);
  }
  EXPECT_EQ(unscaled.particleCount(), unscaledBefore + 15);
}

std::vector<Vec3> PositionsAfterSteps(uint64_t presetSeed, int steps) {
  Engine engine;
  ParticlePreset p;
  p.looping = true;
  p.startSpeed = {1, 5};
  p.startLifetime = {1, 2};
  p.emission.rateOverTime = 30;
  p.shape.type = EmitShape::Sphere;
  p.shape.radius = 1;
  p.seed = presetSeed;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  ParticleSystem& first = a.AddComponent<ParticleSystem>(p);
  ParticleSystem& second = b.AddComponent<ParticleSystem>(p);
  for (int i = 0; i < steps; ++i) engine.Step(kDt);
  std::vector<Vec3> out;
  for (const ParticleSystem* ps : {&first, &second})
    for (const Particle& q : ps->particles()) out.push_back(q.position);
  return out;
}

TEST(ParticleSeeds, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
  EXPECT_EQ(PositionsAfterSteps(0, 20), PositionsAfterSteps(0, 20)) << "seeds handed out by the step";
  EXPECT_EQ(PositionsAfterSteps(42, 20), PositionsAfterSteps(42, 20));
  EXPECT_NE(PositionsAfterSteps(42, 20), PositionsAfterSteps(43, 20));

  // Two systems given seeds by the step differ from each other.
  const std::vector<Vec3> both = PositionsAfterSteps(0, 20);
  ASSERT_EQ(both.size() % 2, 0u);
  const std::vector<Vec3> firstHalf(both.begin(), both.begin() + static_cast<long>(both.size() / 2));
  const std::vector<Vec3> secondHalf(both.begin() + static_cast<long>(both.size() / 2), both.end());
  EXPECT_NE(firstHalf, secondHalf);

  Engine engine;
  ParticlePreset p;
  p.emission.bursts = {{0, 20}};
  engine.CreateObject("fx").AddComponent<ParticleSystem>(p);
  for (int i = 0; i < 5; ++i) engine.Step(kDt);
  Random fresh;
  EXPECT_EQ(engine.random().Next(), fresh.Next()) << "effects must not draw from the game's source";
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindLocalOnesMoveWithTheEmitter) {
  ParticlePreset p = Still();
  p.emission.bursts = {{0, 1}};
  ParticleSystem& local = Make(p);
  p.simulationSpace = ParticleSpace::World;
  ParticleSystem& world = Make(p);
  Steps(1);
  for (ParticleSystem* ps : {&local, &world}) ps->transform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(local.WorldPosition(local.particles()[0]), (Vec3{10, 0, 0}));
  EXPECT_EQ(world.WorldPosition(world.particles()[0]), (Vec3{0, 0, 0}));
}

TEST_F(ParticleSystemTest, RateOverDistanceLaysATrailAlongThePath) {
  ParticlePreset p = Still();
  p.looping = true;
  p.simulationSpace = ParticleSpace::World;
  p.emission.rateOverDistance = 2;  // one every half unit
  ParticleSystem& trail = Make(p);
  Steps(3);  // standing still lays nothing
  EXPECT_EQ(trail.particleCount(), 0u);
  for (int x = 1; x <= 2; ++x) {
    trail.transform().SetPosition({static_cast<float>(x), 0, 0});
    Steps(1);
  }
  std::vector<float> xs;
  for (const Particle& q : trail.particles()) xs.push_back(q.position.x);
  EXPECT_EQ(xs, (std::vector<float>{0.5f, 1, 1.5f, 2}));
}

TEST_F(ParticleSystemTest, GravityPullsDownInTheWorldWhateverTheEmitterFaces) {
  ParticlePreset p = Still();
  p.gravityModifier = 1;
  p.emission.bursts = {{0, 1}};
  ParticleSystem& upsideDown = Make(p);  // local space, turned over
  upsideDown.transform().SetRotation(Quat::Euler(180, 0, 0));
  Steps(1);
  const float y0 = upsideDown.WorldPosition(upsideDown.particles()[0]).y;
  Steps(10);
  EXPECT_LT(upsideDown.WorldPosition(upsideDown.particles()[0]).y, y0 - 0.01f);
}

TEST_F(ParticleSystemTest, ShapesEmitFromTheirVolumeInTheirDirections) {
  struct Case {
    const char* name;
    ShapeSettings shape;
    bool (*fits)(Vec3 position, Vec3 direction);
  };
  const Case cases[] = {
      {"point: at the origin, any direction",
       {EmitShape::Point, 0, 25, {1, 1, 1}, {}},
       [](Vec3 pos, Vec3 dir) { return pos == Vec3{} && std::fabs(Length(dir) - 1) < 1e-4f; }},
      {"sphere: inside the radius, straight out",
       {EmitShape::Sphere, 2, 25, {1, 1, 1}, {}},
       [](Vec3 pos, Vec3 dir) {
         return Length(pos) <= 2 + 1e-4f && (Length(pos) < 1e-4f || Dot(Normalized(pos), dir) > 0.9999f);
       }},
      {"cone: on its disc, within its angle of +z",
       {EmitShape::Cone, 0.5f, 30, {1, 1, 1}, {}},
       [](Vec3 pos, Vec3 dir) {
         return std::fabs(pos.z) < 1e-5f && Length(pos) <= 0.5f + 1e-4f &&
                dir.z >= std::cos(30 * kDegToRad) - 1e-4f;
       }},
      {"turned cone: points up",
       {EmitShape::Cone, 0, 20, {1, 1, 1}, {-90, 0, 0}},
       [](Vec3, Vec3 dir) { return dir.y >= std::cos(20 * kDegToRad) - 1e-4f; }},
      {"box: inside its half sizes, along +z",
       {EmitShape::Box, 0, 25, {2, 4, 6}, {}},
       [](Vec3 pos, Vec3 dir) {
         return std::fabs(pos.x) <= 1 && std::fabs(pos.y) <= 2 && std::fabs(pos.z) <= 3 &&
                dir == Vec3::Forward();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticlePreset p = Still();
    p.startSpeed = 1;
    p.shape = c.shape;
    p.emission.bursts = {{0, 200}};
    ParticleSystem& ps = Make(p);
    Steps(1);
    ASSERT_EQ(ps.particleCount(), 200u);
    int misfits = 0;
    for (const Particle& q : ps.particles()) misfits += c.fits(q.position, q.velocity) ? 0 : 1;
    EXPECT_EQ(misfits, 0);
    engine.DestroyImmediate(ps.gameObject());
  }
}

TEST_F(ParticleSystemTest, StopActionRunsOnceTheLastParticleHasDied) {
  struct Case {
    StopAction action;
    bool objectAlive;
    bool objectActive;
  };
  const Case cases[] = {{StopAction::None, true, true},
                        {StopAction::Destroy, false, false},
                        {StopAction::Disable, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    ParticlePreset p = Still();
    p.startLifetime = 0.1f;
    p.duration = 0.05f;
    p.stopAction = c.action;
    p.emission.bursts = {{0, 3}};
    ParticleSystem& ps = Make(p);
    const ObjectId id = ps.objectId();
    Steps(6);
    ASSERT_TRUE(engine.IsAlive(id)) << "particles still alive";
    EXPECT_TRUE(ps.gameObject().activeSelf());
    Steps(1);
    ASSERT_EQ(engine.IsAlive(id), c.objectAlive);
    if (GameObject* o = engine.Resolve(id)) {
      EXPECT_EQ(o->activeSelf(), c.objectActive);
      engine.DestroyImmediate(*o);
    }
  }
}

TEST_F(ParticleSystemTest, StoppedWithoutPlayingRunsNoStopAction) {
  ParticlePreset p = Still();
  p.playOnAwake = false;
  p.stopAction = StopAction::Destroy;
  ParticleSystem& ps = Make(p);
  Steps(3);
  ps.Stop();
  Steps(1);
  EXPECT_TRUE(engine.IsAlive(ps.objectId()));
}

}  // namespace
}  // namespace hs
