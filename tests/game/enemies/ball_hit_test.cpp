// The ball-hit contract of each kind, with balls handed in as a shooter's ball would hand itself:
// paths and timings, damage, numbers, triggers, sounds, the ball afterwards, deaths and drops.
#include "game/enemies/pota_enemy.h"
#include "game/enemies/returning_ball_enemies.h"
#include "game/enemies/stagger_enemies.h"
#include "platform/math/format.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/label.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace hs::game {
namespace {

using testing::EnemyFixture;

// Throws balls at enemies by calling GetDamage with a ball, a damage, a flight time and the bomb
// and fire flags, then steps frames and checks health, trace lines, sounds and objects. Standing
// gives an enemy that doesn't walk, so hit points and distances hold still; tests that need
// walking or the enemy's own starting health use Make. Times are checked in pairs, just before and
// just after the moment something is due. Where more than one hit is in play, counts of deaths and
// popups show that none was handled twice.
class BallHitTest : public EnemyFixture {
 protected:
  // An enemy with `health` standing still at z = 40 (its first frame has run).
  template <class Kind = Enemy>
  Kind& Standing(std::string_view name, float health, Vec3 at = {0, 0, 40}) {
    // Health and canMove are set after the first frame, so that the enemy's own start, which gives
    // a hoop enemy its wave health for instance, doesn't overwrite them.
    Kind& e = Make<Kind>(name, at);
    Step();
    e.canMove = false;
    e.health = health;
    return e;
  }
  // A root object made from the template at `at` (a pickup may have begun to bob), if any.
  [[nodiscard]] GameObject* Near(const TemplateRef& tpl, Vec3 at) const {
    if (!tpl) return nullptr;
    for (Component* c : engine.FindObjectsOfType<Component>(true)) {
      GameObject& o = c->gameObject();
      // A child with the same name as the template doesn't count, since a drop has no parent. The
      // 0.1 leaves room for the bobbing.
      if (!o.transform().parent() && o.name == tpl->name && Distance(o.transform().position(), at) < 0.1f) return &o;
    }
    return nullptr;
  }
};

// ---- returning-ball kinds ----------------------------------------------------------------------

TEST_F(BallHitTest, APlainBallFliesStraightToTheHitPointInItsFlightTimeAndBouncesBack) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 100);
  const Vec3 hit = e.hitPoint->position();
  Transform& ball = MakeBall({0, 2, 5});
  e.GetDamage(ball, 40, 0.5f, false, false);
  // 15 of the 30 frames that make up 0.5 s at 60 frames a second: the ball is halfway between z =
  // 5 and the hit point, and no damage has been dealt.
  Step(15);
  EXPECT_EQ(e.health, 100.0f);  // still in the air
  EXPECT_NEAR(ball.position().z, (5 + hit.z) / 2, 1e-3);
  Step(15);
  EXPECT_EQ(e.health, 60.0f);
  EXPECT_EQ(ball.position(), hit);
  EXPECT_FALSE(e.isDie);
  EXPECT_GE(Find({"\"ev\":\"popup\"", "\"value\":40"}), 0);
  EXPECT_EQ(played("hit_thud"), 1u);
  ASSERT_NE(ball.gameObject().GetComponent<Rigidbody>(), nullptr);
  Step();
  EXPECT_GT(ball.gameObject().GetComponent<Rigidbody>()->velocity().y, 0.0f);  // pushed up and off

  // It rests 1 s, shrinks in 0.2 s and goes 1 s later.
  const ObjectId id = ball.objectId();
  // Due 2.2 s after the hit (1 + 0.2 + 1). With the frame stepped above, this check falls at about
  // 2.12 s and the next at about 2.32 s.
  StepSeconds(2.1);
  EXPECT_TRUE(engine.IsAlive(id));
  StepSeconds(0.2);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(BallHitTest, AKillingBallDropsACoinLeavesTheRegistryAndTheEnemyGoesThreeAndAHalfSecondsLater) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 100);
  const Vec3 at = e.transform().position();
  const ObjectId id = e.objectId();
  const int kills = manager->enemyCount;
  e.GetDamage(MakeBall({0, 2, 5}), 100, 0.2f, false, false);
  StepSeconds(0.2);
  EXPECT_TRUE(e.isDie);
  EXPECT_TRUE(manager->enemies.empty());
  EXPECT_EQ(manager->enemyCount, kills + 1);
  EXPECT_FALSE(e.canMove);
  EXPECT_NE(Near(e.coinPrefab, at + Vec3{0, 4, 0}), nullptr);
  EXPECT_EQ(Count("death"), 1);
  Step();
  EXPECT_TRUE(AnimatorOf(e).IsInState("Die"));
  EXPECT_FALSE(AnimatorOf(e).IsTriggerSet("Hit"));
  // One frame has passed since the death, so the checks fall at about 3.42 s and 3.57 s, on either
  // side of the 3.5 s.
  StepSeconds(3.4);
  EXPECT_TRUE(engine.IsAlive(id));
  StepSeconds(0.15);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(BallHitTest, ABombBallExplodesAtTheHitPointAndOnlyTheBlastHurts) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 100);
  Transform& ball = MakeBall({0, 2, 5});
  e.GetDamage(ball, 30, 0.2f, true, true);  // bomb and fire: a bomb only
  StepSeconds(0.2);
  EXPECT_EQ(played("hit_thud"), 1u);
  EXPECT_FALSE(ball.gameObject().activeSelf());
  EXPECT_EQ(e.health, 100.0f);  // no direct damage
  // The hit only creates the explosion. Its damage comes in its own first frame, which is why
  // health is still 100 before this step and 70 after it.
  Step();  // the explosion's first frame
  EXPECT_GE(Find({"\"ev\":\"blast\"", "\"shapes\":1"}), 0);
  EXPECT_EQ(e.health, 70.0f);
  EXPECT_GE(Find({"\"ev\":\"popup\"", "\"value\":30"}), 0);
  EXPECT_EQ(Count("burn"), 0);
  ASSERT_NE(engine.FindObject("BombExplosion"), nullptr);
  StepSeconds(2.5);  // its smoke gone, the explosion's object goes too
  EXPECT_EQ(engine.FindObject("BombExplosion"), nullptr);
  EXPECT_EQ(e.health, 70.0f);  // it acted once
}

TEST_F(BallHitTest, ARicochetBallIsNeitherGivenABodyNorPushed) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 100);
  // The last argument makes it a ricochet ball. Without a body nothing moves it after the hit, so
  // it is still exactly at the hit point a tenth of a second later.
  Transform& ball = MakeBall({0, 2, 5}, true);
  e.GetDamage(ball, 10, 0.2f, false, false);
  StepSeconds(0.3);
  EXPECT_EQ(e.health, 90.0f);
  EXPECT_EQ(ball.gameObject().GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(ball.position(), e.hitPoint->position());
}

TEST_F(BallHitTest, ABallReachingAnEnemyThatDiedMeanwhileStillHurtsButDoesNotKillAgain) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 50);
  e.GetDamage(MakeBall({0, 2, 5}), 50, 0.2f, false, false);
  Transform& late = MakeBall({0, 2, 5});
  e.GetDamage(late, 20, 0.5f, false, false);
  StepSeconds(0.55);
  // The first ball lands at 0.2 s and takes 50 to 0; the late one lands at 0.5 s and takes it to
  // -20. Health isn't clamped, but the death and the kill are counted once.
  EXPECT_EQ(e.health, -20.0f);
  EXPECT_EQ(Count("death"), 1);
  EXPECT_EQ(manager->enemyCount, 1);
  EXPECT_EQ(played("hit_thud"), 2u);
  EXPECT_GE(Find({"\"ev\":\"popup\"", "\"value\":20"}), 0);
  EXPECT_NE(late.gameObject().GetComponent<Rigidbody>(), nullptr);  // bounced all the same
}

// ---- fire and bomb ------------------------------------------------------------------------------

TEST_F(BallHitTest, AFireBallBurnsTwoBlowsOfFiveAtOneAndOneAndAHalfSeconds) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 100);
  e.GetDamage(MakeBall({0, 2, 5}), 20, 0.2f, false, true);
  StepSeconds(0.2);
  EXPECT_EQ(e.health, 80.0f);
  EXPECT_TRUE(e.firePart->isPlaying());
  EXPECT_TRUE(e.firePart->gameObject().activeInHierarchy());  // shown while it burns
  EXPECT_TRUE(e.hitPart->gameObject().activeInHierarchy());
  // Still short of the first blow, so health must be unchanged; the next 0.05 s brings it.
  StepSeconds(0.95);
  EXPECT_EQ(e.health, 80.0f);
  StepSeconds(0.05);  // 1 s after the hit
  EXPECT_EQ(e.health, 75.0f);
  // The animator may have used up the trigger within the same frame, so either the waiting trigger
  // or the state it leads to is accepted.
  EXPECT_TRUE(AnimatorOf(e).IsTriggerSet("Hit") || AnimatorOf(e).IsInState("Stagger"));
  StepSeconds(0.5);
  EXPECT_EQ(e.health, 70.0f);
  EXPECT_FALSE(e.firePart->isPlaying());
  EXPECT_EQ(Count("popup"), 3);  // 20, 5, 5
  StepSeconds(1);  // the last flames die out, and the effects hide again
  EXPECT_FALSE(e.firePart->gameObject().activeSelf());
  EXPECT_FALSE(e.hitPart->gameObject().activeSelf());
}

TEST_F(BallHitTest, AnEnemyKilledByTheFirstBurnBlowOnlyLosesHealthToTheSecond) {
  auto& e = Standing<ReturningBallEnemy>("Runner", 25);
  e.GetDamage(MakeBall({0, 2, 5}), 20, 0.2f, false, true);
  StepSeconds(1.7);
  // 25 - 20 leaves 5, the first blow brings 0 and the death, and the second goes on to -5 without
  // a second death.
  EXPECT_EQ(e.health, -5.0f);
  EXPECT_EQ(Count("death"), 1);
  EXPECT_EQ(manager->enemyCount, 1);
}

TEST_F(BallHitTest, TheBlastDealsItsDamageOnceToEveryShapeOfTheEnemyLayerWithinItsRadius) {
  Enemy& target = Standing("Runner", 100, {0, 0, 40});
  Enemy& near = Standing("Runner", 100, {3, 0, 41});
  Enemy& twoShapes = Standing("Runner", 100, {-3, 0, 39});
  twoShapes.gameObject().AddComponent<SphereCollider>(0.5f, Vec3{0, 2.5f, 0});
  Enemy& far = Standing("Runner", 100, {9, 0, 40});
  // Nearer to the blast than the enemy at x = 3, so its layer is the one thing that can spare it.
  Enemy& otherLayer = Standing("Runner", 100, {1, 0, 42});
  otherLayer.gameObject().SetLayer(0);
  target.GetDamage(MakeBall({0, 2, 5}), 30, 0.2f, true, false);
  StepSeconds(0.25);
  EXPECT_EQ(target.health, 70.0f);
  EXPECT_EQ(near.health, 70.0f);
  // Hit once for its own collider and once for the added sphere: 100 - 30 - 30 = 40. With one
  // shape each for the target and its neighbour, the trace reports 4.
  EXPECT_EQ(twoShapes.health, 40.0f);  // shapes, not enemies, are counted
  EXPECT_EQ(far.health, 100.0f);
  EXPECT_EQ(otherLayer.health, 100.0f);
  EXPECT_GE(Find({"\"ev\":\"blast\"", "\"shapes\":4"}), 0);
}

// ---- the hoop enemy ------------------------------------------------------------------------------

TEST_F(BallHitTest, TheHoopEnemyShowsItsWaveHealthAndEachBallHitOnItsLabel) {
  auto& hoop = Make<PotaEnemy>("Hoop", {0, 0, 40});
  Step();
  // This enemy comes from Make, so its health is the wave's 130 and the label shows the same.
  EXPECT_EQ(hoop.health, 130.0f);
  EXPECT_EQ(hoop.healthTextNew->text(), "130");
  hoop.canMove = false;
  Transform& ball = MakeBall({0, 2, 5});
  hoop.GetDamage(ball, 40, 0.3f, false, false);
  EXPECT_EQ(ball.parent(), hoop.hitPoint.Get());  // in the hoop's frame from the start
  StepSeconds(0.3);
  EXPECT_EQ(hoop.healthTextNew->text(), "90");
  EXPECT_TRUE(AnimatorOf(hoop).IsTriggerSet("Hit") || AnimatorOf(hoop).IsInState("Flinch"));
  EXPECT_EQ(played("basket_swish"), 1u);
  EXPECT_EQ(ball.parent(), nullptr);  // dropping out of the hoop
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(ball.position().y, 0.15f);

  // 90 - 12.5 leaves 77.5, while the text stays at the value of the last ball hit.
  hoop.DecreaseHealth(12.5f);  // area damage leaves the label alone
  EXPECT_EQ(hoop.health, 77.5f);
  EXPECT_EQ(hoop.healthTextNew->text(), "90");
}

TEST_F(BallHitTest, AHoopEnemyKilledByABallDropsExperienceAndACoinAndSwapsItsModel) {
  auto& hoop = Make<PotaEnemy>("Hoop", {0, 0, 40});
  Step();
  hoop.canMove = false;
  const Vec3 at = hoop.transform().position();
  const ObjectId id = hoop.objectId();
  // 200 is more than the 130 health, so the ball itself kills. That matters for the drops:
  // experience is left by a ball's kill and not by a blast's.
  hoop.GetDamage(MakeBall({0, 2, 5}), 200, 0.3f, false, false);
  StepSeconds(0.3);
  EXPECT_TRUE(hoop.isDie);
  EXPECT_TRUE(manager->enemies.empty());
  EXPECT_EQ(manager->enemyCount, 1);
  EXPECT_NE(Near(hoop.xpObj, at), nullptr);
  EXPECT_NE(Near(hoop.coinPrefab, at + Vec3{0, 4, 0}), nullptr);
  EXPECT_FALSE(hoop.healthTextNew->gameObject().activeSelf());
  EXPECT_FALSE(hoop._model->activeSelf());
  EXPECT_TRUE(hoop._fakeModel->activeSelf());
  EXPECT_FALSE(AnimatorOf(hoop).IsTriggerSet("Hit"));
  StepSeconds(3.5);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(BallHitTest, AHoopEnemyKilledWhileStrikingTheWallStrikesNoMore) {
  auto& hoop = Make<PotaEnemy>("Hoop", {0, 0, wallZ() + 3});
  StepSeconds(4);
  // These two asserts make sure that it has reached the wall and is striking; otherwise the
  // unchanged wall health below would prove nothing.
  ASSERT_FALSE(hoop.canMove);
  ASSERT_TRUE(AnimatorOf(hoop).GetBool("Shoot"));
  const float before = ui->WallHealth();
  hoop.DecreaseHealth(1e6f);  // a burn or a blast: the same death as a ball's
  ASSERT_TRUE(hoop.isDie);
  // Remembers where the trace ends now, so that strikes made before the death aren't counted.
  const size_t from = trace.size();
  StepSeconds(3.4);  // until just before it is removed
  EXPECT_EQ(ui->WallHealth(), before);
  EXPECT_EQ(Count("wallHit", from), 0);
}

TEST_F(BallHitTest, AHoopEnemyKilledByABlastDropsACoinButNoExperience) {
  auto& hoop = Make<PotaEnemy>("Hoop", {0, 0, 40});
  Step();
  hoop.canMove = false;
  // Below the blast's 30, so the explosion kills it; the bomb ball itself deals no direct damage.
  hoop.health = 20;
  const Vec3 at = hoop.transform().position();
  hoop.GetDamage(MakeBall({0, 2, 5}), 30, 0.3f, true, false);
  StepSeconds(0.35);
  EXPECT_TRUE(hoop.isDie);
  EXPECT_EQ(Near(hoop.xpObj, at), nullptr);
  EXPECT_NE(Near(hoop.coinPrefab, at + Vec3{0, 4, 0}), nullptr);
  EXPECT_FALSE(hoop.healthTextNew->gameObject().activeSelf());
}

TEST_F(BallHitTest, ABombBallThatDoesNotKillTheHoopEnemyKeepsItsLabel) {
  auto& hoop = Make<PotaEnemy>("Hoop", {0, 0, 40});
  Step();
  hoop.canMove = false;
  hoop.GetDamage(MakeBall({0, 2, 5}), 30, 0.3f, true, false);
  StepSeconds(0.35);
  EXPECT_EQ(played("basket_swish"), 1u);
  EXPECT_EQ(hoop.health, 100.0f);
  // The blast lowered health from 130 to 100, but the text changes with a ball's direct damage and
  // not with area damage.
  EXPECT_EQ(hoop.healthTextNew->text(), "130");
}

// ---- the stagger kinds ---------------------------------------------------------------------------

TEST_F(BallHitTest, AStaggerEnemyLosesFiveToAnyBallAndMakesNoBlastOrBurn) {
  for (const char* name : {"Zombie", "BasketHead"}) {
    Enemy& e = Standing(name, 50, {0, 0, 40});
    // The damage of 100 is ignored: three balls at 5 each take 50 to 35. The bomb and fire flags
    // change nothing either, as the missing trace lines show.
    e.GetDamage(MakeBall({0, 2, 5}), 100, 0.1f, false, false);
    e.GetDamage(MakeBall({0, 2, 5}), 100, 0.1f, true, false);
    e.GetDamage(MakeBall({0, 2, 5}), 100, 0.1f, false, true);
    StepSeconds(0.6);
    EXPECT_EQ(e.health, 35.0f) << name;
  }
  EXPECT_EQ(Count("blast"), 0);
  EXPECT_EQ(Count("burn"), 0);
}

// The damage line says how far the health fell, not the blow's nominal 5: a float that large holds
// no value 5 below it, so the fall there is the next float step down (8 at 1e8) or nothing at all.
TEST_F(BallHitTest, AStaggerEnemysDamageLineSaysWhatItsHealthReallyLost) {
  struct Case {
    float health;
    float fall;
  };
  for (const char* name : {"Zombie", "BasketHead"}) {
    for (const Case c : {Case{50, 5}, Case{1e8f, 8}, Case{3e8f, 0}}) {
      Enemy& e = Standing(name, c.health, {0, 0, 40});
      const size_t from = trace.size();
      e.GetDamage(MakeBall({0, 2, 5}), 30, 0.1f, false, false);
      StepSeconds(0.6);
      EXPECT_EQ(c.health - e.health, c.fall) << name << " at " << c.health;
      EXPECT_GE(Find({"\"ev\":\"damage\"", "\"amount\":" + FormatNumber(c.fall) + ",",
                      "\"health\":" + FormatNumber(e.health) + "}"},
                     from),
                0)
          << name << " at " << c.health;
      engine.Destroy(e.gameObject());
    }
  }
}

TEST_F(BallHitTest, TheStaggerBallLandsAfterHalfASecondWhereTheHitPointWasAtTheThrow) {
  Enemy& zombie = Make("Zombie", {0, 0, 40});
  Step();
  const Vec3 was = zombie.hitPoint->position();
  Transform& ball = MakeBall({0, 2, 5});
  zombie.GetDamage(ball, 1, 2.0f, false, false);  // the flight time is ignored
  // One frame short of the 30 that make half a second, so health is still whole; the next frame
  // lands the ball.
  Step(29);
  EXPECT_EQ(zombie.health, zombie.baseHealth);
  Step();
  EXPECT_EQ(zombie.health, zombie.baseHealth - 5);
  EXPECT_NEAR(Distance(ball.position(), was), 0, 0.1);  // pushed off this frame, not yet far
  // The zombie walked more than 2 units during the flight, so a ball that followed its hit point
  // would have ended well away from `was`.
  EXPECT_LT(zombie.hitPoint->position().z, was.z - 2);  // the zombie walked on
}

TEST_F(BallHitTest, AZombieMarkedDeadWalksOnAndTakesMoreBalls) {
  Enemy& zombie = Make("Zombie", {0, 0, 40});
  Step();
  // One blow of 5 brings it to exactly 0, which marks it dead. The second takes it to -5: it still
  // loses health and shows a popup, but no second death is traced.
  zombie.health = 5;
  zombie.GetDamage(MakeBall({0, 2, 5}), 30, 0, false, false);
  StepSeconds(0.5);
  EXPECT_EQ(zombie.health, 0.0f);
  EXPECT_TRUE(zombie.isDie);
  EXPECT_TRUE(zombie.canMove);
  EXPECT_EQ(manager->enemies.size(), 1u);  // no death of its own
  zombie.GetDamage(MakeBall({0, 2, 5}), 30, 0, false, false);
  StepSeconds(0.5);
  EXPECT_EQ(zombie.health, -5.0f);
  EXPECT_EQ(Count("popup"), 2);
  EXPECT_EQ(Count("death"), 1);
  EXPECT_FALSE(AnimatorOf(zombie).IsInState("Stagger"));  // marked dead: no more staggers
}

TEST_F(BallHitTest, TheBasketHeadHoldsTheBallThenDropsItAndRemovesItInRealTime) {
  Enemy& head = Standing("BasketHead", 50);
  Transform& ball = MakeBall({0, 2, 5});
  head.GetDamage(ball, 10, 0, false, false);
  StepSeconds(0.5);
  EXPECT_EQ(ball.parent(), head.hitPoint.Get());  // caught
  // Four frames are about 0.067 s, the first whole number of frames past 0.06 s.
  Step(4);
  EXPECT_EQ(ball.parent(), nullptr);  // released after 0.06 s
  EXPECT_FALSE(AnimatorOf(head).IsTriggerSet("Hit"));
  // Speeds up game time after the release. If the wait followed it, 1.45 s of frames would count
  // as about 2.25 s and the ball would be gone at the first check. In real time it goes between
  // 1.45 s and 1.55 s.
  engine.clock().SetTimeScale(1.55f);
  const ObjectId id = ball.objectId();
  StepSeconds(1.45);
  EXPECT_TRUE(engine.IsAlive(id));
  StepSeconds(0.1);
  EXPECT_FALSE(engine.IsAlive(id));
}

TEST_F(BallHitTest, ReleasingHAndJTogetherOnlyFiresHit) {
  Enemy& zombie = Standing("Zombie", 50);
  engine.input().QueueKey(Key::H, true);
  engine.input().QueueKey(Key::J, true);
  Step();
  // The keys act on release, so both must go up in the same frame for H to win over J. Pressing
  // and releasing J alone afterwards shows that it does set "Shoot" by itself.
  engine.input().QueueKey(Key::H, false);
  engine.input().QueueKey(Key::J, false);
  Step();
  EXPECT_TRUE(AnimatorOf(zombie).IsInState("Stagger"));
  EXPECT_FALSE(AnimatorOf(zombie).GetBool("Shoot"));
  engine.input().QueueKey(Key::J, true);
  Step();
  engine.input().QueueKey(Key::J, false);
  Step();
  EXPECT_TRUE(AnimatorOf(zombie).GetBool("Shoot"));
  EXPECT_FALSE(zombie.canMove);  // stood still by the fixture; J leaves canMove as it was
}

}  // namespace
}  // namespace hs::game
