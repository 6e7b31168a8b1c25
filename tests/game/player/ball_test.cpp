// The ball: whom it is handed to, how long it flies, the ricochet and when its flag goes back to
// false, and its spin.
#include <gtest/gtest.h>

#include "game/enemies/ball.h"
#include "tests/game/player/test_enemy.h"

namespace hs::game {
namespace {

using testing::AddEnemy;
using testing::TestEnemy;

class BallTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  Ball& MakeBall(Vec3 at, bool bomb = false, bool fire = false) {
    GameObject& o = engine.CreateObject("Ball");
    o.transform().SetPosition(at);
    Ball& b = o.AddComponent<Ball>();
    b.SetKind(bomb, fire);
    return b;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }

  Engine engine;
};

struct FlightCase {
  float distance;
  float speed;
  float seconds;
};

TEST(BallFlight, DistanceTimesPointZeroTwoOverTheSpeedFactor) {
  const FlightCase cases[] = {
      {35, 1.4f, 0.5f},    // the first ball of a shot
      {35, 2.0f, 0.35f},   // the third ball of a shot
      {35, 2.8f, 0.25f},   // doubling the speed factor halves the time
      {17.5f, 1.4f, 0.25f},  // so does halving the distance
      {0, 1.7f, 0},
  };
  for (const FlightCase& c : cases)
    EXPECT_FLOAT_EQ(Ball::FlightTime(c.distance, c.speed), c.seconds) << c.distance << " / " << c.speed;
}

TEST_F(BallTest, TheFirstTargetIsTheNearestTheWallAndOnATieTheEarlierSpawned) {
  TestEnemy& far = AddEnemy(engine, {0, 0, 40});
  TestEnemy& tieFirst = AddEnemy(engine, {9, 0, 25});
  TestEnemy& tieSecond = AddEnemy(engine, {-3, 0, 25});
  Ball& b = MakeBall({0, 1, 0});
  b.ShootBall(1.7f, 42);
  ASSERT_EQ(tieFirst.handOvers.size(), 1u);
  EXPECT_TRUE(tieSecond.handOvers.empty());
  EXPECT_TRUE(far.handOvers.empty());
  const auto& h = tieFirst.handOvers[0];
  EXPECT_FLOAT_EQ(h.time, Distance({0, 1, 0}, {9, 0, 25}) * 0.02f / 1.7f);  // straight-line 3D distance
  EXPECT_FLOAT_EQ(h.damage, 42);
  EXPECT_EQ(h.ball.Get(), &b.transform());
}

TEST_F(BallTest, TheTargetIsMeasuredFromTheBallNotFromWhereTheThrowerLooked) {
  // An enemy behind the ball counts too: the key has no lower bound.
  AddEnemy(engine, {0, 0, 10});
  TestEnemy& behind = AddEnemy(engine, {0, 0, -2});
  MakeBall({0, 1, 3}).ShootBall(1.4f, 10);
  EXPECT_EQ(behind.handOvers.size(), 1u);
}

TEST_F(BallTest, IntoAnEmptyLaneTheBallIsDestroyedWithoutAHit) {
  Ball& b = MakeBall({0, 1, 0});
  Ref<Ball> ref(b);
  TestEnemy& gone = AddEnemy(engine, {0, 0, 10});
  engine.DestroyImmediate(gone.gameObject());  // still listed, but destroyed: no target
  b.ShootBall(1.4f, 10);
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(BallTest, ARicochetBallFliesOnToTheSecondEnemyOfTheThrow) {
  TestEnemy& a = AddEnemy(engine, {0, 0, 20});
  TestEnemy& b2 = AddEnemy(engine, {4, 0, 30});
  Ball& ball = MakeBall({0, 0, 0});
  ball.isRicochet = true;
  ball.ShootBall(1.4f, 30);
  ASSERT_EQ(a.handOvers.size(), 1u);
  EXPECT_TRUE(a.handOvers[0].ricochet);  // the first enemy keeps the ball where it is
  const float t = 20 * 0.02f / 1.4f;
  EXPECT_FLOAT_EQ(a.handOvers[0].time, t);

  // The first enemy brings the ball to itself; meanwhile the order changes.
  ball.transform().SetPosition({0, 1, 20});
  a.transform().SetPosition({0, 0, 35});
  int frames = 0;
  while (b2.handOvers.empty() && frames < 60) {
    EXPECT_TRUE(ball.isRicochet);
    Step();
    ++frames;
  }
  ASSERT_EQ(b2.handOvers.size(), 1u);
  EXPECT_EQ(frames, 18);  // the first frame by which t (17.1 frames) has passed
  EXPECT_EQ(a.handOvers.size(), 1u);  // at most once, to the enemy that was second at the throw
  const auto& h = b2.handOvers[0];
  EXPECT_EQ(h.from, Vec3(0, 1, 20));  // from wherever the first enemy has taken it
  EXPECT_FLOAT_EQ(h.time, Distance({0, 1, 20}, {4, 0, 30}) * 0.02f / 1.4f);
  EXPECT_FLOAT_EQ(h.damage, 30);
  EXPECT_TRUE(h.ricochet);  // still set in the frame of the second hand-over...
  Step();
  EXPECT_FALSE(ball.isRicochet);  // ...and cleared on the next, before it reaches the second enemy
  Step(120);
  EXPECT_EQ(b2.handOvers.size(), 1u);
  EXPECT_EQ(a.handOvers.size(), 1u);
}

TEST_F(BallTest, WithOneEnemyARicochetBallIsAPlainBall) {
  TestEnemy& only = AddEnemy(engine, {0, 0, 20});
  Ball& ball = MakeBall({0, 0, 0});
  ball.isRicochet = true;
  ball.ShootBall(1.4f, 30);
  ASSERT_EQ(only.handOvers.size(), 1u);
  EXPECT_FALSE(only.handOvers[0].ricochet);  // so the enemy bounces or drops it as usual
  Step(60);
  EXPECT_EQ(only.handOvers.size(), 1u);
}

TEST_F(BallTest, ASecondEnemyDestroyedBeforeTheRicochetDropsIt) {
  TestEnemy& a = AddEnemy(engine, {0, 0, 20});
  TestEnemy& b2 = AddEnemy(engine, {0, 0, 30});
  Ball& ball = MakeBall({0, 0, 0});
  ball.isRicochet = true;
  ball.ShootBall(2.0f, 30);
  engine.Destroy(b2.gameObject());
  Step(60);
  EXPECT_EQ(a.handOvers.size(), 1u);
  EXPECT_FALSE(ball.isRicochet);
}

TEST_F(BallTest, NormalAndFireBallsSpinBombBallsDoNot) {
  Ball& plain = MakeBall({0, 0, 0});
  Ball& fire = MakeBall({0, 0, 0}, false, true);
  Ball& bomb = MakeBall({0, 0, 0}, true, false);
  Step(6);  // 0.1 s: 50 degrees about the negative x axis
  for (Ball* b : {&plain, &fire}) {
    const Vec3 up = b->transform().up();
    EXPECT_NEAR(up.z, -std::sin(50 * kDegToRad), 1e-4f);
    EXPECT_NEAR(up.y, std::cos(50 * kDegToRad), 1e-4f);
  }
  EXPECT_EQ(bomb.transform().rotation(), Quat::Identity());
}

}  // namespace
}  // namespace hs::game
