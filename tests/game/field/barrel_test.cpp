// The explosive barrel: rolling, the tap, the blast, and the wall contact.
#include "game/content/field_content.h"
#include "game/field/barrel.h"
#include "game/hud/ui_manager.h"
#include "platform/physics/collider.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FakeEnemy;
using testing::FieldFixture;

// Spawns barrels in the loaded level scene and checks what sets them off: a tap, or contact with a
// wall trigger during play. Each test puts recording enemies or a wall near the barrel, steps
// frames, then reads the enemies' blows, the wall's health or whether the barrel's object still
// lives. The tests that blow it up by a tap stop the clock first, since a rolling barrel would
// drift off the measured distances.
constexpr int kEnemyLayer = 8;

class BarrelTest : public FieldFixture {
 protected:
  void SetUp() override { LoadAt(2); }

  // Keeps the object's id because the returned reference dangles once the barrel is gone;
  // BarrelAlive asks by id. A second call replaces the id.
  Barrel& MakeBarrel(Vec3 at) {
    GameObject& o = SpawnBarrel(at);
    id = o.id();
    return *o.GetComponent<Barrel>();
  }
  [[nodiscard]] bool BarrelAlive() const { return engine.IsAlive(id); }
  // A "Wall" trigger far off the lane, so the tests meet no other shapes.
  void MakeWall(Vec3 at) {
    GameObject& wall = engine.CreateObject("TestWall");
    wall.tag = "Wall";
    wall.SetLayer(9);
    wall.transform().SetPosition(at);
    wall.AddComponent<BoxCollider>(Vec3{6, 6, 1}).SetTrigger(true);
  }
  [[nodiscard]] float Wall() { return UIManager::Instance(engine)->WallHealth(); }

  ObjectId id;
};

TEST_F(BarrelTest, RollsDownTheLaneWithScaledTimeWhileItsModelSpins) {
  Barrel& barrel = MakeBarrel({3, 1.65f, 90});
  Transform& model = *barrel.transform().GetChild(0);
  const Quat start = model.rotation();
  // Sixty frames make one second, so z drops by exactly the speed.
  Step(60);
  const float speed = content().field->barrel.speed;
  EXPECT_NEAR(barrel.transform().position().z, 90 - speed, 1e-3f);
  EXPECT_NEAR(barrel.transform().position().x, 3, 1e-4f);
  EXPECT_GT(Angle(start, model.rotation()), 1.0f);
  engine.clock().SetTimeScale(0);
  Step(60);
  EXPECT_NEAR(barrel.transform().position().z, 90 - speed, 1e-3f);
}

TEST_F(BarrelTest, ABlastHitsEveryEnemyShapeInItsRadiusOnceWithFullDamage) {
  const BarrelDef& def = content().field->barrel;
  const Vec3 at{40, 1.65f, 40};  // off the lane
  FakeEnemy& twoShapes = MakeEnemy(at + Vec3{1, 0, 0}, kEnemyLayer, {{0, 0.6f, 0}});
  // The shapes are spheres of radius 0.5: one centred 0.4 beyond the blast radius reaches 0.1
  // inside it, one centred 0.6 beyond stops 0.1 short.
  FakeEnemy& atTheEdge = MakeEnemy(at + Vec3{0, 0, def.radius + 0.4f}, kEnemyLayer);
  FakeEnemy& outside = MakeEnemy(at + Vec3{0, 0, def.radius + 0.6f}, kEnemyLayer);
  FakeEnemy& otherLayer = MakeEnemy(at + Vec3{-1, 0, 0}, 3);
  FakeEnemy& dead = MakeEnemy(at + Vec3{0, 0, -2}, kEnemyLayer);
  // Being dead does not exempt an enemy: its shape still takes the blow.
  dead.isDie = true;
  Barrel& barrel = MakeBarrel(at);
  engine.clock().SetTimeScale(0);  // keeps the barrel where it was made
  // New shapes join the physics world during a frame, so one must pass before the tap.
  Step();
  Ref<Barrel> ref(barrel);
  Tap(barrel.gameObject());
  EXPECT_FALSE(ref);  // exploded in the tap's frame and gone at its end
  EXPECT_EQ(twoShapes.blows, (std::vector<float>{def.damage, def.damage}));  // shapes, not enemies
  EXPECT_EQ(atTheEdge.blows, std::vector<float>{def.damage});                // no fall-off
  EXPECT_TRUE(outside.blows.empty());
  EXPECT_TRUE(otherLayer.blows.empty());
  EXPECT_EQ(dead.blows, std::vector<float>{def.damage});
  EXPECT_FALSE(BarrelAlive());
}

TEST_F(BarrelTest, ATapBlowsItUpOnceAndItsEffectStaysFiveSeconds) {
  FakeEnemy& enemy = MakeEnemy({40, 1.65f, 41}, kEnemyLayer);
  Barrel& barrel = MakeBarrel({40, 1.65f, 40});
  engine.clock().SetTimeScale(0);
  Step();
  // Taken before the first tap, because afterwards there is no barrel to ask for its position.
  const Vec2 at = ScreenOf(barrel.transform().position());
  TapAt(at);
  TapAt(at);  // the shape went off with the first tap: nothing is hit now
  EXPECT_EQ(enemy.blows.size(), 1u);
  engine.clock().SetTimeScale(1);
  GameObject* effect = engine.FindObject("BarrelExplosion");
  ASSERT_NE(effect, nullptr);
  // The effect appears 1 unit above the barrel's centre at 1.65.
  EXPECT_NEAR(effect->transform().position().y, 2.65f, 1e-4f);
  const ObjectId fx = effect->id();
  StepSeconds(4.9);
  EXPECT_TRUE(engine.IsAlive(fx));
  StepSeconds(0.2);
  EXPECT_FALSE(engine.IsAlive(fx));
}

TEST_F(BarrelTest, ReachingTheWallDuringPlayCostsTwentyAndBlastsTheEnemiesThere) {
  StartQuietPlay();
  // Read after play has started, because the start sets the wall's health.
  const float before = Wall();
  MakeWall({60, 1.5f, 0});
  FakeEnemy& atTheWall = MakeEnemy({60, 1, 1.5f}, kEnemyLayer);
  MakeBarrel({60, 1.65f, 6});
  // At the content's speed of 4 the barrel could cover 8 units, enough to meet the wall from z =
  // 6.
  StepSeconds(2);
  EXPECT_EQ(Wall(), before - 20);
  EXPECT_EQ(atTheWall.blows.size(), 1u);
  EXPECT_FALSE(BarrelAlive());
}

TEST_F(BarrelTest, AfterTheEndItRollsPastTheWall) {
  StartQuietPlay();
  GameManager::Instance(engine)->Fail();
  const float before = Wall();
  MakeWall({60, 1.5f, 0});
  Barrel& barrel = MakeBarrel({60, 1.65f, 6});
  StepSeconds(3);
  EXPECT_EQ(Wall(), before);
  EXPECT_FALSE(barrel.IsExploded());
  // Three seconds at speed 4 take it from 6 to about -6, well behind the wall.
  EXPECT_LT(barrel.transform().position().z, -3);
}

TEST_F(BarrelTest, WithItsShapeOffItNeitherTakesTapsNorBlowsUpAtTheWall) {
  StartQuietPlay();
  const float before = Wall();
  MakeWall({60, 1.5f, 0});
  Barrel& barrel = MakeBarrel({60, 1.65f, 6});
  // Play is on, so only the missing shape keeps the wall from losing 20.
  barrel.gameObject().GetComponent<Collider>()->SetEnabled(false);
  Tap(barrel.gameObject());
  StepSeconds(3);
  EXPECT_EQ(Wall(), before);
  EXPECT_FALSE(barrel.IsExploded());
}

}  // namespace
}  // namespace hs::game
