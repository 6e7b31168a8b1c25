// Dynamic bodies: falling under gravity, bouncing on the ground and on static shapes, settling,
// one-off pushes of every kind (also on a body made at run time), kinematic bodies, fixed steps.
#include <limits>

#include "physics_fixture.h"

namespace hs::physics_test {
namespace {

constexpr float kG = 9.81f;

class BodyTest : public PhysicsTest {
 protected:
  Rigidbody& Body(Vec3 position, float radius = 0.5f) {
    GameObject& o = Object("ball", position);
    o.AddComponent<SphereCollider>(radius);
    return o.AddComponent<Rigidbody>();
  }
  static float Y(const Rigidbody& b) { return b.transform().position().y; }
};

TEST_F(BodyTest, FallsUnderGravityStepByStep) {
  Rigidbody& ball = Body({0, 20, 0});
  const int n = 30;
  Steps(n);
  // Velocity first, then position: after n steps v = -g h n and the drop is g h^2 n (n + 1) / 2.
  EXPECT_NEAR(ball.velocity().y, -kG * kDt * n, 1e-4f);
  EXPECT_NEAR(Y(ball), 20 - kG * kDt * kDt * n * (n + 1) / 2, 1e-4f);
  EXPECT_EQ(ball.transform().position().x, 0);

  world.SetGravity({0, 0, 0});
  const Vec3 v = ball.velocity();
  Steps(2);
  EXPECT_EQ(ball.velocity(), v);
}

TEST_F(BodyTest, BouncesOnTheGroundKeepingItsBouncinessThenSettles) {
  Rigidbody& ball = Body({0, 2, 0});
  ball.SetBounciness(0.5f);
  Vec3 before{};
  for (int i = 0; i < 120 && ball.velocity().y <= 0; ++i) {
    before = ball.velocity();
    engine.Step(kDt);
  }
  ASSERT_GT(ball.velocity().y, 0);
  EXPECT_FLOAT_EQ(ball.velocity().y, -0.5f * (before.y - kG * kDt));
  EXPECT_FLOAT_EQ(Y(ball), 0.5f);  // pushed out to rest on the ground

  Steps(300);  // impacts below the bounce threshold do not bounce: it comes to rest, no jitter
  EXPECT_FLOAT_EQ(Y(ball), 0.5f);
  EXPECT_EQ(ball.velocity().y, 0);
  Steps(10);
  EXPECT_FLOAT_EQ(Y(ball), 0.5f);
}

TEST_F(BodyTest, GroundHeightIsSettableAndTheGroundCanBeRemoved) {
  world.SetGround(true, -3);
  Rigidbody& ball = Body({0, 0, 0});
  Steps(200);
  EXPECT_FLOAT_EQ(Y(ball), -2.5f);
  world.SetGround(false);
  Steps(10);
  EXPECT_LT(Y(ball), -2.5f);
}

TEST_F(BodyTest, BouncesOffStaticShapesButNotOffIgnoredLayersOrTriggers) {
  world.SetGravity({});
  Shape<BoxCollider>("box", {3, 1, 0}, Vec3{1, 1, 1});  // its face at x = 2.5
  GameObject& zone = Object("zone", {3, 1, 4});
  zone.AddComponent<BoxCollider>(Vec3{1, 1, 1}).SetTrigger(true);
  GameObject& ghostBox = Object("ghostBox", {3, 1, 8}, 4);
  ghostBox.AddComponent<BoxCollider>(Vec3{1, 1, 1});
  world.IgnoreLayerCollision(4, 6);

  const struct {
    const char* name;
    float z;
    int layer;
    bool bounces;
  } cases[] = {{"static box", 0, 0, true}, {"trigger", 4, 0, false}, {"ignored layer", 8, 6, false}};
  for (const auto& c : cases) {
    Rigidbody& ball = Body({0, 1, c.z});
    ball.gameObject().SetLayer(c.layer);
    ball.SetBounciness(0.5f);
    ball.SetVelocity({5, 0, 0});
    for (int i = 0; i < 60 && ball.velocity().x > 0; ++i) engine.Step(kDt);
    if (!c.bounces) {
      EXPECT_GT(ball.transform().position().x, 4) << c.name;
      continue;
    }
    EXPECT_FLOAT_EQ(ball.velocity().x, -2.5f) << c.name;  // head on: no sliding, no friction
    EXPECT_FLOAT_EQ(ball.transform().position().x, 2.0f) << c.name;
  }
}

TEST_F(BodyTest, LandsOnTopOfAStaticBoxAndOnAKinematicBody) {
  Shape<BoxCollider>("platform", {0, 1, 0}, Vec3{2, 2, 2});  // top at y = 2
  GameObject& lift = Object("lift", {10, 3, 0});
  lift.AddComponent<BoxCollider>(Vec3{2, 2, 2});  // top at y = 4
  Rigidbody& liftBody = lift.AddComponent<Rigidbody>();
  liftBody.SetKinematic(true);
  liftBody.AddForce({0, 100, 0}, ForceMode::VelocityChange);  // kinematic: ignored
  Rigidbody& a = Body({0, 5, 0});
  Rigidbody& b = Body({10, 7, 0});
  Steps(240);
  EXPECT_FLOAT_EQ(Y(a), 2.5f);
  EXPECT_FLOAT_EQ(Y(b), 4.5f);
  EXPECT_FLOAT_EQ(lift.transform().position().y, 3);

  EXPECT_EQ(liftBody.velocity(), Vec3{});

  liftBody.SetKinematic(false);  // now physics moves it: it has no sphere, so it falls through all
  Steps(60);
  EXPECT_NEAR(liftBody.velocity().y, -kG * kDt * 60, 1e-3f);
  EXPECT_LT(lift.transform().position().y, 0);
}

TEST_F(BodyTest, EachKindOfPushChangesTheVelocityOnce) {
  world.SetGravity({});
  const struct {
    ForceMode mode;
    float expected;  // velocity after one and after two steps, for a push of 6 on a mass of 2
  } cases[] = {{ForceMode::Force, 3 * kDt},
               {ForceMode::Acceleration, 6 * kDt},
               {ForceMode::Impulse, 3},
               {ForceMode::VelocityChange, 6}};
  float x = 0;
  for (const auto& c : cases) {
    Rigidbody& ball = Body({x += 5, 1, 0});
    ball.SetMass(2);
    ball.AddForce({0, 0, 6}, c.mode);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(ball.velocity().z, c.expected) << static_cast<int>(c.mode);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(ball.velocity().z, c.expected) << static_cast<int>(c.mode);
  }
}

// A ball that a tween carried to an enemy gets a shape and a body at run time, in an update, and is
// pushed once with a force along world up.
class KnockOff : public Component {
 public:
  float force = 300;
  void Update() override {
    if (done_) return;
    done_ = true;
    gameObject().AddComponent<SphereCollider>(0.25f);
    gameObject().AddComponent<Rigidbody>().AddForce(Vec3::Up() * force);
  }

 private:
  bool done_ = false;
};

TEST_F(BodyTest, ABodyAddedAtRunTimeIsPushedOnceByAForce) {
  GameObject& ball = Object("ball", {0, 1, 0});
  ball.AddComponent<KnockOff>();
  engine.Step(kDt);  // the update adds the shape and the body, and pushes
  Rigidbody* body = ball.GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(world.bodyCount(), 1u);
  EXPECT_EQ(body->velocity().y, 0);  // a force acts during the next step
  engine.Step(kDt);
  const float v1 = 300 * kDt - kG * kDt;
  EXPECT_FLOAT_EQ(body->velocity().y, v1);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 1 + v1 * kDt);
  engine.Step(kDt);
  EXPECT_FLOAT_EQ(body->velocity().y, v1 - kG * kDt);  // once: gravity only from now on
}

TEST_F(BodyTest, AFastBallDoesNotPassThroughAThinWall) {
  world.SetGravity({});
  Shape<BoxCollider>("wall", {5, 1, 0}, Vec3{0.2f, 4, 4});
  Rigidbody& ball = Body({0, 1, 0}, 0.25f);
  ball.SetVelocity({60, 0, 0});  // a metre per step, four times its radius
  Steps(20);
  EXPECT_LT(ball.transform().position().x, 5);
  EXPECT_LT(ball.velocity().x, 0);
}

TEST_F(BodyTest, FrictionStopsASlidingBall) {
  Rigidbody& ball = Body({0, 0.5f, 0});
  ball.SetFriction(0.3f);
  ball.SetVelocity({3, 0, 0});
  Steps(120);
  EXPECT_EQ(ball.velocity().x, 0);
  // Sliding at a deceleration of friction x g: about v^2 / (2 * 0.3 * g) = 1.53 m.
  EXPECT_NEAR(ball.transform().position().x, 9 / (2 * 0.3f * kG), 0.05f);
  EXPECT_FLOAT_EQ(Y(ball), 0.5f);
}

TEST_F(BodyTest, StepsAreFixedWhateverTheFrameRateAndStopWithTime) {
  Rigidbody& a = Body({0, 20, 0});
  Engine other;
  PhysicsWorld& otherWorld = PhysicsWorld::Install(other);
  GameObject& o = other.CreateObject("ball");
  o.transform().SetPosition({0, 20, 0});
  o.AddComponent<SphereCollider>();
  Rigidbody& b = o.AddComponent<Rigidbody>();
  for (int i = 0; i < 10; ++i) {
    engine.Step(kDt);
    engine.Step(kDt);
    other.Step(2 * kDt);  // one frame of two steps
  }
  EXPECT_EQ(Y(a), Y(b));
  EXPECT_EQ(a.velocity(), b.velocity());
  (void)otherWorld;

  engine.clock().SetTimeScale(0);
  const float y = Y(a);
  Steps(5);
  EXPECT_EQ(Y(a), y);
}

TEST_F(BodyTest, BadSettingsAreRefused) {
  Rigidbody& ball = Body({0, 5, 0});
  ball.SetMass(-1);
  ball.SetMass(0);
  EXPECT_EQ(ball.mass(), 1);
  ball.SetBounciness(7);
  EXPECT_EQ(ball.bounciness(), 1);
  ball.SetBounciness(-1);
  EXPECT_EQ(ball.bounciness(), 0);
  ball.AddForce({std::numeric_limits<float>::quiet_NaN(), 0, 0}, ForceMode::Impulse);
  ball.SetVelocity({std::numeric_limits<float>::infinity(), 0, 0});
  EXPECT_EQ(ball.velocity(), Vec3{});
  Steps(2);
  EXPECT_EQ(ball.transform().position().x, 0);
}

TEST_F(BodyTest, DestroyingAFlyingBodyOrItsShapeIsSafe) {
  Rigidbody& a = Body({0, 5, 0});
  Rigidbody& b = Body({3, 5, 0});
  engine.Step(kDt);
  engine.DestroyImmediate(a.gameObject());
  b.gameObject().GetComponent<SphereCollider>()->SetEnabled(false);  // b now falls through
  Steps(200);
  EXPECT_EQ(world.bodyCount(), 1u);
  EXPECT_LT(Y(b), 0);
}

}  // namespace
}  // namespace hs::physics_test
