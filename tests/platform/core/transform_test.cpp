// Transforms: parenting with and without keeping the world pose, local moves, Euler angles, look
// rotations, interpolation; and the seeded random source.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/engine.h"

namespace hs {
namespace {

// Poses transforms through one call and reads them back through another, so a wrong sign or a
// wrong order of scaling, turning and moving shows up as a wrong number. The transform tests each
// build their own Engine and take transforms from the objects it creates. Expectations worked out
// by hand go through ExpectNear, axis by axis, with a wider tolerance for some angles recovered
// from a quaternion. The chain test instead demands exact equality between two copies of one
// hierarchy. Quaternion blending and Random need no engine and are tested on plain values.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ParentingKeepsTheWorldPoseOrTheLocalOne) {
  Engine engine;
  Transform& parent = engine.CreateObject("parent").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});

  Transform& kept = engine.CreateObject("kept").transform();
  kept.SetPosition({10, 0, 5});
  kept.SetParent(&parent, true);
  ExpectNear(kept.position(), {10, 0, 5});
  // Undoing the parent: (10, 0, 5) less (10, 0, 0) is (0, 0, 5); turned back by 90° about y it is
  // (-5, 0, 0); divided by the scale of 2 it is (-2.5, 0, 0).
  ExpectNear(kept.localPosition(), {-2.5f, 0, 0});

  Transform& local = engine.CreateObject("local").transform();
  // Set while there is no parent, so this is the local and the world position at once. Passing
  // false below keeps it as the local one, and the object jumps in the world.
  local.SetPosition({0, 0, 1});
  local.SetParent(&parent, false);
  ExpectNear(local.localPosition(), {0, 0, 1});
  ExpectNear(local.position(), {12, 0, 0});  // +z turned 90° about y is +x, scaled by 2

  EXPECT_FALSE(parent.IsChildOf(kept));
  parent.SetParent(&kept);  // a cycle is refused
  EXPECT_EQ(parent.parent(), nullptr);
}

// A transform keeps its world pose between readings; whatever changes on its chain afterwards, a
// reading gives, to the bit, what a chain read for the first time gives.
struct ChainChange {
  const char* name;
  // Runs once on each of two chains in the same engine, so a change must touch only the transforms
  // it is handed. As a plain function pointer it accepts only lambdas without captures.
  void (*apply)(Transform& root, Transform& middle, Transform& leaf);
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ChainChange& c, std::ostream* os) { *os << c.name; }

class WorldPoseKept : public ::testing::TestWithParam<ChainChange> {};

TEST_P(WorldPoseKept, ReadsAsAChainReadForTheFirstTime) {
  Engine engine;
  struct Chain {
    Transform* root;
    Transform* middle;
    Transform* leaf;
  };
  auto make = [&engine] {
    Transform& root = engine.CreateObject("root").transform();
    Transform& middle = engine.CreateObject("middle", &root).transform();
    Transform& leaf = engine.CreateObject("leaf", &middle).transform();
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({0, 30, 0});
    middle.SetLocalPosition({0, 1, 4});
    middle.SetLocalScale({2, 1, 0.5f});
    leaf.SetLocalPosition({0.5f, 0, 1});
    leaf.SetLocalEulerAngles({10, 0, 20});
    return Chain{&root, &middle, &leaf};
  };
  // Built by the same code, the two chains hold equal local values in separate objects. Only
  // `read` is read before the change, so a pose it wrongly held on to would differ from the one
  // `fresh` works out.
  const Chain read = make(), fresh = make();
  (void)read.leaf->position();  // `read` keeps its world poses from here
  (void)read.middle->rotation();
  GetParam().apply(*read.root, *read.middle, *read.leaf);
  GetParam().apply(*fresh.root, *fresh.middle, *fresh.leaf);
  const Vec3 p = read.leaf->position(), q = fresh.leaf->position();
  const Quat r = read.leaf->rotation(), s = fresh.leaf->rotation();
  const Vec3 a = read.leaf->lossyScale(), b = fresh.leaf->lossyScale();
  // Exact on purpose: a tolerance would let a slightly stale pose pass.
  EXPECT_TRUE(p == q && r == s && a == b) << "(" << p.x << ", " << p.y << ", " << p.z << ") against (" << q.x
                                          << ", " << q.y << ", " << q.z << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WorldPoseKept,
    ::testing::Values(
        ChainChange{"Nothing", [](Transform&, Transform&, Transform&) {}},
        ChainChange{"RootMoved", [](Transform& root, Transform&, Transform&) { root.SetPosition({-4, 0, 9}); }},
        ChainChange{"RootTurned", [](Transform& root, Transform&, Transform&) { root.Rotate({0, 45, 0}); }},
        ChainChange{"MiddleScaled", [](Transform&, Transform& middle, Transform&) { middle.SetLocalScale({1, 3, 1}); }},
        ChainChange{"MiddleTurnedInTheWorld",
                    [](Transform&, Transform& middle, Transform&) { middle.Rotate({0, 0, 15}, Space::World); }},
        ChainChange{"LeafMovedByItsWorldPosition",
                    [](Transform&, Transform&, Transform& leaf) { leaf.SetPosition({7, 7, 7}); }},
        ChainChange{"MiddleLeavesTheRoot",
                    [](Transform&, Transform& middle, Transform&) { middle.SetParent(nullptr, false); }},
        ChainChange{"RootDestroyedUnderIt",
                    [](Transform& root, Transform& middle, Transform&) {
                      // The middle leaves first and takes its world pose along, so the leaf is
                      // read through a chain whose former root no longer exists.
                      middle.SetParent(nullptr, true);
                      root.gameObject().engine().DestroyImmediate(root.gameObject());
                    }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Transform, LocalTranslationAndRotationFollowTheObjectsAxes) {
  Engine engine;
  Transform& t = engine.CreateObject("t").transform();
  t.SetEulerAngles({0, 90, 0});
  t.Translate({0, 0, 1});  // forward is now +x
  ExpectNear(t.position(), {1, 0, 0});
  // The object still faces +x, but a world-space step ignores that, so z grows and x stays at 1.
  t.Translate({0, 0, 1}, Space::World);
  ExpectNear(t.position(), {1, 0, 1});
  t.Rotate({0, 90, 0});
  ExpectNear(t.eulerAngles(), {0, 180, 0});
}

TEST(Transform, EulerAnglesRoundTripAndLookAt) {
  // The same three numbers must come back, not merely an equal rotation: 359 may not return as -1.
  const Vec3 cases[] = {{0, 0, 0}, {30, 45, 0}, {10, 200, 5}, {0, 359, 0}, {80, 0, 20}};
  for (Vec3 e : cases) ExpectNear(ToEuler(Quat::Euler(e)), e, 1e-3f);

  Engine engine;
  Transform& t = engine.CreateObject("t").transform();
  t.SetPosition({0, 0, 0});
  t.LookAt({-5, 0, 0});
  ExpectNear(t.forward(), {-1, 0, 0});
  // Facing -x is a yaw of -90°, reported as 270.
  ExpectNear(t.eulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(Quat, NlerpIsNormalisedAndTakesTheShortWay) {
  const Quat a = Quat::Euler({0, 0, 0});
  const Quat b = Quat::Euler({0, 90, 0});
  const Quat half = Nlerp(a, b, 0.5f);
  // The plain average of the two is about (0, 0.354, 0, 0.854), whose squared length is only
  // 0.854, so this fails if the result is not scaled back to length 1.
  EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w, 1.0f, 1e-5f);
  ExpectNear(ToEuler(half), {0, 45, 0}, 1e-3f);
  const Quat negated{-b.x, -b.y, -b.z, -b.w};  // the same rotation
  // Blended without flipping the sign first, this pair would go the long way round and give a yaw
  // of 225° instead of 45°.
  ExpectNear(ToEuler(Nlerp(a, negated, 0.5f)), {0, 45, 0}, 1e-3f);
}

TEST(Random, BoundsAndSeeding) {
  Random r(42);
  bool sawLow = false;
  bool sawHighFloat = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = r.Range(-10, 11);
    ASSERT_GE(v, -10);
    ASSERT_LT(v, 11);
    // The integer range leaves out its upper bound, giving 21 possible values, while the float
    // range may reach its own. With a fixed seed the two sightings cannot come and go between
    // runs.
    sawLow |= v == -10;
    const float f = r.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    sawHighFloat |= f > 0.999f;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHighFloat);
  // An empty range gives back its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);

  Random a(7);
  Random b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace hs
