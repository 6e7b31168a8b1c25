// The enemy base: wave-scaled health, walk types, walking to the wall and striking it, the common
// damage path, the ranged stop and the thrown ball.
#include <cmath>
#include <vector>

#include "game/enemies/ball_enemy.h"
#include "game/enemies/returning_ball_enemies.h"
#include "platform/animation/animation_system.h"
#include "platform/physics/collider.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace hs::game {
namespace {

using testing::EnemyFixture;

struct WaveRow {
  int wave;
  std::optional<float> health;
};

TEST(WaveHealth, BonusPerWaveIndexWithNoRowAtTwo) {
  const WaveRow rows[] = {{0, 100.f}, {1, 130.f}, {2, std::nullopt}, {3, 250.f}, {4, 300.f}, {5, 425.f},
                          {6, 490.f}, {7, 590.f}, {8, 660.f},        {9, 820.f}, {12, 1060.f}};
  for (const WaveRow& r : rows) EXPECT_EQ(WaveHealth(100, r.wave), r.health) << "wave index " << r.wave;
}

class EnemyBaseTest : public EnemyFixture {};

TEST_F(EnemyBaseTest, ACreatedEnemyTakesTheHealthOfItsWave) {
  // Runner: baseHealth 60, health 100 on its template.
  const WaveRow rows[] = {{0, 60.f}, {1, 90.f}, {2, 100.f}, {3, 210.f}, {9, 780.f}, {12, 1020.f}};
  for (const WaveRow& r : rows) {
    manager->waveCount = r.wave;
    EXPECT_EQ(Make("Runner", {0, 0, 40}, false).health, *r.health) << "wave index " << r.wave;
  }
}

TEST_F(EnemyBaseTest, EachWalkTypeDrawsItsSpeedAndTheFastOneShowsItsTrail) {
  int seen[2] = {0, 0};
  for (int i = 0; i < 40; ++i) {
    Enemy& e = Make("Runner", {0, 0, 40}, false);
    const int type = e.walkType();
    ASSERT_TRUE(type == 0 || type == 1);
    ++seen[type];
    EXPECT_EQ(AnimatorOf(e).GetInteger("WalkType"), type);
    EXPECT_EQ(e.trailPart->activeSelf(), type == 1);
    if (type == 1) {
      EXPECT_GE(e.moveSpeed, 4.8f);
      EXPECT_LE(e.moveSpeed, 5.0f);
    } else {
      EXPECT_GE(e.moveSpeed, 4.3f);
      EXPECT_LE(e.moveSpeed, 4.6f);
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

TEST_F(EnemyBaseTest, TheHoopEnemyGetsAWalkSpeedButNoWalkTypeParameter) {
  std::vector<std::string> reports;
  engine.GetSystem<AnimationSystem>()->onMessage = [&](std::string_view m) { reports.emplace_back(m); };
  for (int i = 0; i < 10; ++i) {
    Enemy& hoop = Make("Hoop", {0, 0, 40}, false);
    EXPECT_TRUE(hoop.isBasketPote);
    EXPECT_GE(hoop.moveSpeed, hoop.walkType() == 1 ? 4.8f : 4.3f);
    EXPECT_EQ(hoop.trailPart->activeSelf(), hoop.walkType() == 1);
  }
  Step(2);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(EnemyBaseTest, WalksTowardsTheWallStopsAtItsTriggerAndStrikesIt) {
  Enemy& e = Make("Runner", {2, 0, 12});
  EXPECT_FALSE(e.canMove);  // not before its first frame
  Step();
  EXPECT_TRUE(e.canMove);
  EXPECT_NEAR(e.transform().position().z, 12 - e.moveSpeed / 60, 1e-4);
  EXPECT_EQ(e.transform().position().x, 2.0f);

  StepSeconds(4);
  EXPECT_FALSE(e.canMove);
  EXPECT_TRUE(AnimatorOf(e).GetBool("Shoot"));
  const float stoppedAt = e.transform().position().z;
  EXPECT_LT(stoppedAt - wallZ(), 1.5f);  // its capsule touches the wall's trigger
  EXPECT_GE(Find({"\"ev\":\"stop\"", "\"reason\":\"wall\""}), 0);

  // The attack loop strikes once per 1.2 s, 15 a blow.
  const float before = ui->WallHealth();
  const size_t from = trace.size();
  StepSeconds(3.6);
  EXPECT_EQ(e.transform().position().z, stoppedAt);
  EXPECT_EQ(ui->WallHealth(), before - 45);
  EXPECT_EQ(Count("wallHit", from), 3);
}

TEST_F(EnemyBaseTest, AnEnemyStoppedInTheFrameItWasMadeDoesNotStartWalkingAtItsFirstFrame) {
  struct Case {
    const char* name;
    bool idle;  // idled by a lost level; otherwise killed by area damage
    bool walks;
  };
  const Case cases[] = {{"Runner", false, false}, {"Hoop", false, false}, {"Runner", true, false},
                        {"Zombie", true, false}, {"Zombie", false, true}};  // a zombie's death stops nothing
  for (const Case& c : cases) {
    Enemy& e = Make(c.name, {0, 0, 40});
    if (c.idle) e.Idle();
    else e.DecreaseHealth(1e6f);
    Step(30);
    EXPECT_EQ(e.canMove, c.walks) << c.name << (c.idle ? " idled" : " killed");
    EXPECT_EQ(e.transform().position().z < 40.0f, c.walks) << c.name << (c.idle ? " idled" : " killed");
  }
}

TEST_F(EnemyBaseTest, ATriggerNotTaggedWallNeitherStopsNorStartsTheAttack) {
  GameObject& gate = engine.CreateObject("Gate");
  gate.tag = "Barrel";
  gate.transform().SetPosition({0, 1, 30});
  gate.AddComponent<BoxCollider>(Vec3{30, 4, 1}).SetTrigger(true);
  Enemy& e = Make("Runner", {0, 0, 32});
  StepSeconds(1.5);  // through the gate
  EXPECT_LT(e.transform().position().z, 29.0f);
  EXPECT_TRUE(e.canMove);
  EXPECT_FALSE(AnimatorOf(e).GetBool("Shoot"));
}

TEST_F(EnemyBaseTest, ASurvivingBlowFiresHitAndShowsItsNumber) {
  Enemy& e = Make("Runner", {0, 0, 40});
  e.health = 100;
  e.DecreaseHealth(40);
  EXPECT_EQ(e.health, 60.0f);
  EXPECT_FALSE(e.isDie);
  EXPECT_TRUE(AnimatorOf(e).IsTriggerSet("Hit"));
  EXPECT_GE(Find({"\"ev\":\"popup\"", "\"value\":40"}), 0);
}

TEST_F(EnemyBaseTest, TheKillingBlowShowsItsNumberAfterDie) {
  Enemy& e = Make("Runner", {0, 0, 40});
  Step();
  e.health = 100;
  const size_t from = trace.size();
  e.DecreaseHealth(100);  // exactly 0 kills
  EXPECT_EQ(e.health, 0.0f);
  EXPECT_TRUE(e.isDie);
  EXPECT_FALSE(AnimatorOf(e).IsTriggerSet("Hit"));
  EXPECT_TRUE(AnimatorOf(e).IsTriggerSet("Die"));
  EXPECT_TRUE(manager->enemies.empty());  // Die has run
  const int death = Find({"\"ev\":\"death\""}, from);
  const int number = Find({"\"ev\":\"popup\"", "\"value\":100"}, from);
  ASSERT_GE(death, 0);
  EXPECT_GT(number, death);
}

TEST_F(EnemyBaseTest, ADeadEnemyOnlyLosesHealth) {
  Enemy& e = Make("Runner", {0, 0, 40});
  Step();
  e.DecreaseHealth(1000);
  Step();  // the animator takes "Die"
  const int kills = manager->enemyCount;
  const size_t from = trace.size();
  e.DecreaseHealth(25);
  EXPECT_EQ(e.health, e.baseHealth - 1025);
  EXPECT_EQ(manager->enemyCount, kills);  // no second Die
  EXPECT_FALSE(AnimatorOf(e).IsTriggerSet("Hit"));
  EXPECT_EQ(Count("popup", from), 0);
  EXPECT_EQ(Count("death", from), 0);
}

TEST_F(EnemyBaseTest, AThrownBallArrivesAfterAFifthOfASecondTakesFifteenOnceAndShrinksAway) {
  Enemy& thrower = Make("Thrower", {3, 0, 30});
  Step();
  thrower.gameObject().SendMessage("SpawnBall");
  Transform* hand = thrower.spawnPoint.Get();
  ASSERT_EQ(hand->childCount(), 1u);
  Transform& ball = *hand->GetChild(0);
  EXPECT_EQ(ball.localPosition(), Vec3{});
  const Vec3 released = ball.position();
  const float health = ui->WallHealth();

  thrower.gameObject().SendMessage("ShootAnim");
  EXPECT_EQ(ball.parent(), nullptr);
  EXPECT_EQ(ball.position(), released);  // keeps its place as it leaves the hand
  Step(11);
  EXPECT_EQ(ui->WallHealth(), health);
  Step();  // 0.2 s
  EXPECT_EQ(ui->WallHealth(), health - 15);
  EXPECT_FLOAT_EQ(ball.position().z, wallZ());
  EXPECT_FLOAT_EQ(ball.position().x, released.x);
  EXPECT_NE(ball.gameObject().GetComponent<SphereCollider>(), nullptr);

  const ObjectId id = ball.objectId();
  StepSeconds(0.6);
  EXPECT_EQ(ball.localScale(), Vec3::One());  // the shrink starts 0.6 s after the arrival
  StepSeconds(0.25);
  EXPECT_FALSE(engine.IsAlive(id));  // gone once shrunk
  EXPECT_EQ(ui->WallHealth(), health - 15);
  EXPECT_EQ(Count("wallHit"), 1);
}

TEST_F(EnemyBaseTest, ARangerStopsTwentyFiveOrTwentySixShortOfTheWallAndThrowsFromThere) {
  auto& thrower = Make<ReturningBallEnemy>("Thrower", {0, 0, 90});
  Step();
  const float distance = thrower.distance();
  EXPECT_TRUE(distance == 25 || distance == 26);
  StepSeconds(16);
  ASSERT_TRUE(thrower.returnIt());
  EXPECT_FALSE(thrower.canMove);
  const float gap = thrower.transform().position().z - wallZ();
  EXPECT_LT(gap, distance);
  EXPECT_GE(gap, distance - thrower.moveSpeed / 60);

  // It never walks on, and each of its balls takes 15.
  StepSeconds(8);
  EXPECT_EQ(thrower.transform().position().z - wallZ(), gap);
  const int arrived = Count("wallHit");
  EXPECT_GE(arrived, 4);
  EXPECT_EQ(Find({"\"source\":\"blow\""}), -1);
  EXPECT_EQ(ui->WallHealth(), 100 - 15.0f * static_cast<float>(arrived));
  EXPECT_LE(Count("throw") - arrived, 1);  // the last may still be in the air
}

}  // namespace
}  // namespace hs::game
