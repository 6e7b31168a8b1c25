// Ray casts and overlap-sphere queries: nearest hit, layer masks, switched-off shapes, distance
// limits, shapes placed by rotation and scale, triggers, result order, and bad input.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace hs::physics_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::string> Names(const std::vector<Collider*>& found) {
  std::vector<std::string> names;
  for (const Collider* c : found) names.push_back(c->gameObject().name);
  return names;
}

GameObject& Place(Engine& e, Vec3 position) {
  GameObject& o = e.CreateObject("shape");
  o.transform().SetPosition(position);
  return o;
}

using RaycastTest = PhysicsTest;
using OverlapTest = PhysicsTest;

// ---- rays ---------------------------------------------------------------------------------------

TEST_F(RaycastTest, GivesTheNearestHitWithItsPointNormalAndDistance) {
  Ball("far", {0, 0, 15});
  Ball("near", {0, 0, 5});
  Ball("mid", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({{0, 0, 0}, {0, 0, 1}}, 100, kEverythingMask, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "near");
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  ExpectNear(hit.point, {0, 0, 4.5f});
  ExpectNear(hit.normal, {0, 0, -1});

  // Two shapes entered at the same distance: the one switched on first.
  Ball("twinA", {0, 0, -5});
  Ball("twinB", {0, 0, -5});
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, -1}), "twinA");
}

TEST_F(RaycastTest, LayersOutsideTheMaskNeitherHitNorBlock) {
  Ball("near", {0, 0, 5}).gameObject().SetLayer(3);
  Ball("far", {0, 0, 10}).gameObject().SetLayer(4);
  world.SyncTransforms();  // layers are read at each step; the test asks at once
  const struct {
    uint32_t mask;
    const char* expected;
  } cases[] = {
      {kEverythingMask, "near"}, {LayerMask({4}), "far"}, {LayerMask({3, 4}), "near"},
      {LayerMask({5}), ""},      {kNothingMask, ""},      {LayerMask({-1, 32, 4}), "far"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, c.mask), c.expected) << c.mask;
}

TEST_F(RaycastTest, SwitchedOffShapesAreNotHitUntilSwitchedOnAgain) {
  const struct {
    const char* how;
    std::function<void(Collider&, Engine&)> off, on;
  } cases[] = {
      {"component disabled", [](Collider& c, Engine&) { c.SetEnabled(false); },
       [](Collider& c, Engine&) { c.SetEnabled(true); }},
      {"object inactive", [](Collider& c, Engine&) { c.gameObject().SetActive(false); },
       [](Collider& c, Engine&) { c.gameObject().SetActive(true); }},
      {"parent inactive", [](Collider& c, Engine&) { c.transform().parent()->gameObject().SetActive(false); },
       [](Collider& c, Engine&) { c.transform().parent()->gameObject().SetActive(true); }},
      {"destroyed at once", [](Collider& c, Engine& e) { e.DestroyImmediate(c.gameObject()); }, nullptr},
      {"destroyed at frame end", [](Collider& c, Engine& e) { e.Destroy(c.gameObject()); e.Step(kDt); },
       nullptr},
  };
  float x = 0;
  for (const auto& c : cases) {
    x += 10;  // one lane per case
    GameObject& parent = Object("parent", {x, 0, 0});
    Collider& near = Ball("near", {x, 0, 5});
    near.transform().SetParent(&parent.transform());
    Ball("far", {x, 0, 10});
    ASSERT_EQ(FirstHit({x, 0, 0}, {0, 0, 1}), "near") << c.how;
    c.off(near, engine);
    EXPECT_EQ(FirstHit({x, 0, 0}, {0, 0, 1}), "far") << c.how;
    if (!c.on) continue;
    c.on(near, engine);
    EXPECT_EQ(FirstHit({x, 0, 0}, {0, 0, 1}), "near") << c.how;
  }
}

TEST_F(RaycastTest, MaximumDistanceIncludesAHitExactlyAtIt) {
  Ball("ball", {0, 0, 5});  // its surface is 4.5 away
  const struct {
    float maxDistance;
    bool hits;
  } cases[] = {{4.5f, true}, {4.501f, true}, {4.499f, false}, {0, false}, {-1, false}, {kInf, true}, {kNaN, false}};
  for (const auto& c : cases)
    EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, c.maxDistance) == "ball", c.hits) << c.maxDistance;

  // An endless ray passing beside shapes of every kind meets none of them.
  Ball("sphere", {21.5f, 0, 10});
  Shape<BoxCollider>("box", {21.5f, 0, 20});
  Shape<CapsuleCollider>("capsule", {21.5f, 0, 30});
  EXPECT_EQ(FirstHit({20, 0, 0}, {0, 0, 1}, kInf), "");
}

TEST(RaycastShapes, ShapesArePlacedByPositionRotationScaleAndParent) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> build;
    Vec3 origin, direction;
    float distance;  // negative: a miss
    Vec3 normal;
  };
  const auto box90 = [](Engine& e) {  // 2 x 4 x 1 before the turn; local x now runs along world -z
    GameObject& o = e.CreateObject("box");
    o.transform().SetEulerAngles({0, 90, 0});
    o.transform().SetLocalScale({2, 4, 1});
    o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
  };
  const Case cases[] = {
      {"sphere takes the largest scale",
       [](Engine& e) {
         GameObject& o = e.CreateObject("s");
         o.transform().SetLocalScale({2, 1, 3});
         o.AddComponent<SphereCollider>(0.5f);
       },
       {0, 0, -10}, {0, 0, 1}, 8.5f, {0, 0, -1}},
      {"turned box, local z along world x", box90, {-10, 0, 0}, {1, 0, 0}, 9.5f, {-1, 0, 0}},
      {"turned box, local x along world z", box90, {0, 0, -10}, {0, 0, 1}, 9.0f, {0, 0, -1}},
      {"turned box, from above", box90, {0, 10, 0}, {0, -1, 0}, 8.0f, {0, 1, 0}},
      {"box centre turns with the object",
       [](Engine& e) {
         GameObject& o = e.CreateObject("b");
         o.transform().SetEulerAngles({0, 90, 0});
         o.AddComponent<BoxCollider>(Vec3{1, 1, 1}, Vec3{0, 0, 1});  // lands at (1, 0, 0)
       },
       {1, 10, 0}, {0, -1, 0}, 9.5f, {0, 1, 0}},
      {"box centre turns with the object (old place is empty)",
       [](Engine& e) {
         GameObject& o = e.CreateObject("b");
         o.transform().SetEulerAngles({0, 90, 0});
         o.AddComponent<BoxCollider>(Vec3{1, 1, 1}, Vec3{0, 0, 1});
       },
       {0, 10, 0}, {0, -1, 0}, -1, {}},
      {"mirrored box collides like the unmirrored one",
       [](Engine& e) {
         GameObject& o = e.CreateObject("b");
         o.transform().SetLocalScale({-2, 1, 1});
         o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
       },
       {-10, 0, 0}, {1, 0, 0}, 9.0f, {-1, 0, 0}},
      {"capsule turned onto its side, end cap",
       [](Engine& e) {
         GameObject& o = e.CreateObject("c");
         o.transform().SetEulerAngles({0, 0, 90});
         o.AddComponent<CapsuleCollider>(0.5f, 2.0f);
       },
       {-10, 0, 0}, {1, 0, 0}, 9.0f, {-1, 0, 0}},
      {"capsule turned onto its side, body",
       [](Engine& e) {
         GameObject& o = e.CreateObject("c");
         o.transform().SetEulerAngles({0, 0, 90});
         o.AddComponent<CapsuleCollider>(0.5f, 2.0f);
       },
       {0.3f, 10, 0}, {0, -1, 0}, 9.5f, {0, 1, 0}},
      {"capsule height follows the scale along its axis",
       [](Engine& e) {
         GameObject& o = e.CreateObject("c");
         o.transform().SetLocalScale({1, 2, 1});
         o.AddComponent<CapsuleCollider>(0.5f, 2.0f);
       },
       {0, 10, 0}, {0, -1, 0}, 8.0f, {0, 1, 0}},
      {"capsule wider than tall is a sphere",
       [](Engine& e) {
         GameObject& o = e.CreateObject("c");
         o.transform().SetLocalScale({3, 1, 1});
         o.AddComponent<CapsuleCollider>(0.5f, 2.0f);
       },
       {0, 10, 0}, {0, -1, 0}, 8.5f, {0, 1, 0}},
      {"capsule along z, ray along its axis",
       [](Engine& e) {
         e.CreateObject("c").AddComponent<CapsuleCollider>(0.5f, 2.0f, CapsuleCollider::Direction::Z);
       },
       {0, 0, -10}, {0, 0, 1}, 9.0f, {0, 0, -1}},
      {"child of a moved, scaled parent",
       [](Engine& e) {
         GameObject& parent = e.CreateObject("parent");
         parent.transform().SetPosition({10, 0, 0});
         parent.transform().SetLocalScale({2, 2, 2});
         GameObject& child = e.CreateObject("child", &parent.transform());
         child.transform().SetLocalPosition({1, 0, 0});
         child.AddComponent<SphereCollider>(0.5f);  // at (12, 0, 0), radius 1
       },
       {12, 10, 0}, {0, -1, 0}, 9.0f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Install(engine);
    c.build(engine);
    RaycastHit hit;
    const bool hits = world.Raycast({c.origin, c.direction}, 100, kEverythingMask, hit);
    ASSERT_EQ(hits, c.distance >= 0) << c.name;
    if (!hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    ExpectNear(hit.normal, c.normal);
    ExpectNear(hit.point, c.origin + c.direction * c.distance);
  }
}

TEST_F(RaycastTest, ARayStartingInsideAShapeSkipsItForTheNextOne) {
  Ball("ball", {0, 0, 0}, 2);
  Shape<BoxCollider>("box", {10, 0, 0}, Vec3{3, 3, 3});
  Shape<CapsuleCollider>("capsule", {20, 0, 0}, 1.0f, 4.0f);
  for (float x : {0.0f, 10.0f, 20.0f}) {
    Ball("beyond", {x, 0, 10});
    EXPECT_EQ(FirstHit({x, 0.2f, 0}, {0, 0, 1}), "beyond") << x;
  }
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
  Ball("trigger", {0, 0, 5}).SetTrigger(true);
  Ball("solid", {0, 0, 10});
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}), "trigger");
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, kEverythingMask, QueryTriggers::Ignore), "solid");
}

TEST_F(RaycastTest, ShapesFollowTheirObjectsAndMeasures) {
  SphereCollider& ball = Ball("ball", {0, 0, 5});
  ball.transform().SetPosition({3, 0, 5});
  engine.Step(kDt);  // the step reads the new pose
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}), "");
  EXPECT_EQ(FirstHit({3, 0, 0}, {0, 0, 1}), "ball");

  ball.transform().SetPosition({-3, 0, 5});
  world.SyncTransforms();  // or at once, when asked
  EXPECT_EQ(FirstHit({-3, 0, 0}, {0, 0, 1}), "ball");

  ball.SetRadius(4);  // measures apply at once
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}), "ball");

  ball.gameObject().SetLayer(7);
  engine.Step(kDt);
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, LayerMask({7})), "ball");
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, 100, LayerMask({0})), "");
}

// A shape that moves a little is only re-placed when it leaves its cells; after the cell size
// changes, "its cells" are the new ones: a move that stays inside the old cell but leaves the new
// one must still be found where it went.
TEST_F(RaycastTest, AShapeMovedAfterTheCellSizeChangedIsFoundWhereItWent) {
  SphereCollider& ball = Ball("ball", {0.5f, 0, 0.5f}, 0.2f);  // cell 0, 0 at the cell size 4 and at 1
  engine.Step(kDt);
  world.SetCellSize(1);
  ball.transform().SetPosition({2.5f, 0, 0.5f});  // still cell 0 at 4, cell 2 at 1
  engine.Step(kDt);
  EXPECT_EQ(FirstHit({2.5f, 5, 0.5f}, {0, -1, 0}), "ball");
  std::vector<Collider*> found;
  EXPECT_EQ(world.OverlapSphere({2.5f, 0, 0.5f}, 0.05f, kEverythingMask, found), 1);
}

TEST_F(RaycastTest, AShapeFollowsAnAncestorThatMovedAfterItWasRead) {
  GameObject& rig = engine.CreateObject("rig");
  GameObject& arm = engine.CreateObject("arm", &rig.transform());
  SphereCollider& ball = Ball("ball", {0, 0, 5});
  ball.transform().SetParent(&arm.transform(), true);
  engine.Step(kDt);
  ASSERT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}), "ball");
  // Only the grandparent moves: the shape's own transform is untouched, and still it follows.
  rig.transform().SetPosition({4, 0, 0});
  engine.Step(kDt);
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}), "");
  EXPECT_EQ(FirstHit({4, 0, 0}, {0, 0, 1}), "ball");
  arm.transform().SetLocalEulerAngles({0, 90, 0});  // turns the ball from +z to +x about the rig
  engine.Step(kDt);
  EXPECT_EQ(FirstHit({9, 0, -5}, {0, 0, 1}), "ball");
}

TEST_F(RaycastTest, BadInputHitsNothingAndBreaksNothing) {
  Ball("ball", {0, 0, 5});
  Ball("lost", {kNaN, 0, 5});  // a shape without a finite place is never found
  Ball("far away", {1e30f, 0, 0}, 1e20f);
  world.SyncTransforms();
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 0}), "");
  EXPECT_EQ(FirstHit({kNaN, 0, 0}, {0, 0, 1}), "");
  EXPECT_EQ(FirstHit({0, 0, 0}, {kNaN, 0, 1}), "");
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}, kNaN), "");
  EXPECT_EQ(FirstHit({0, 0, 0}, {0, 0, 1}), "ball");
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({{0, 0, 0}, {0, 0, 10}}, 100, kEverythingMask, hit));  // any length
  EXPECT_FLOAT_EQ(hit.distance, 4.5f);
  EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.1f).size(), 1u);
}

// ---- overlaps -----------------------------------------------------------------------------------

TEST_F(OverlapTest, GivesEveryShapeOnceInTheOrderTheyWereSwitchedOn) {
  Collider& first = Ball("first", {20, 0, 0});  // far from the others: another grid cell
  GameObject& twin = Object("twin", {-20, 0, 30});
  twin.AddComponent<SphereCollider>(0.5f);
  twin.AddComponent<BoxCollider>(Vec3{1, 1, 1});
  Ball("last", {0, 0, 0});
  Ball("outside", {0, 0, 100});
  std::vector<Collider*> found;
  EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 40, kEverythingMask, found), 4);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"first", "twin", "twin", "last"}));
  EXPECT_EQ(found[1]->shapeKind(), ShapeKind::Sphere);
  EXPECT_EQ(found[2]->shapeKind(), ShapeKind::Box);

  first.SetEnabled(false);
  first.SetEnabled(true);  // switched on again: now the latest
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 40)), (std::vector<std::string>{"twin", "twin", "last", "first"}));
}

TEST(OverlapShapes, TouchingCountsAndAnythingFurtherDoesNot) {
  // Each shape's nearest surface point is 2 away from the query centre at the origin.
  const struct {
    const char* name;
    std::function<void(Engine&)> build;
    float touching;  // the radius that reaches it (a turned corner carries rounding)
  } shapes[] = {
      {"sphere", [](Engine& e) { Place(e, {3, 0, 0}).AddComponent<SphereCollider>(1.0f); }, 2.0f},
      {"box", [](Engine& e) { Place(e, {0, 0, 3}).AddComponent<BoxCollider>(Vec3{2, 2, 2}); }, 2.0f},
      {"turned box", [](Engine& e) {  // an edge pointing at the origin
         GameObject& o = Place(e, {0, 0, -(2 + std::sqrt(2.0f))});
         o.transform().SetEulerAngles({0, 45, 0});
         o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
       }, 2.0001f},
      {"capsule side", [](Engine& e) { Place(e, {-2.5f, 0, 0}).AddComponent<CapsuleCollider>(0.5f, 4.0f); }, 2.0f},
      {"capsule end", [](Engine& e) { Place(e, {0, 4, 0}).AddComponent<CapsuleCollider>(0.5f, 4.0f); }, 2.0f},
  };
  for (const auto& s : shapes) {
    Engine e;
    PhysicsWorld& w = PhysicsWorld::Install(e);
    s.build(e);
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, s.touching).size(), 1u) << s.name;
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 1.99f).size(), 0u) << s.name;
  }
}

TEST_F(OverlapTest, FiltersByLayerAndTrigger) {
  Ball("enemy", {1, 0, 0}).gameObject().SetLayer(8);
  Ball("prop", {-1, 0, 0}).gameObject().SetLayer(9);
  Ball("zone", {0, 0, 1}).SetTrigger(true);
  world.SyncTransforms();
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 3, LayerMask({8}))), (std::vector<std::string>{"enemy"}));
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"enemy", "prop", "zone"}));
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 3, kEverythingMask, QueryTriggers::Ignore)),
            (std::vector<std::string>{"enemy", "prop"}));
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 3, kNothingMask).empty());
}

TEST_F(OverlapTest, NegativeRadiiCountAsZero) {
  Ball("point", {0, 0, 0}, -1);  // a shape of radius 0
  Shape<BoxCollider>("box", {10, 0, 0}, Vec3{-1, 2, 2});  // a flat box: zero thick in x
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 0)), (std::vector<std::string>{"point"}));
  EXPECT_TRUE(world.OverlapSphere({0.1f, 0, 0}, 0.05f).empty());
  EXPECT_EQ(Names(world.OverlapSphere({10, 0.5f, 0}, -3)), (std::vector<std::string>{"box"}));
  EXPECT_TRUE(world.OverlapSphere({10.1f, 0, 0}, -3).empty());
}

TEST(PhysicsInstall, TakesInTheShapesAndBodiesMadeBeforeTheWorld) {
  Engine engine;
  GameObject& early = engine.CreateObject("early");
  early.transform().SetPosition({0, 5, 0});
  early.AddComponent<SphereCollider>();
  early.AddComponent<Rigidbody>();
  GameObject& off = engine.CreateObject("off");
  off.AddComponent<BoxCollider>().SetEnabled(false);
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  EXPECT_EQ(&PhysicsWorld::Install(engine), &world);  // one world per engine
  EXPECT_EQ(world.colliderCount(), 1u);
  EXPECT_EQ(world.bodyCount(), 1u);
  engine.Step(kDt);
  EXPECT_LT(early.transform().position().y, 5);
}

}  // namespace
}  // namespace hs::physics_test
