// Exact overlap tests between shape pairs, at touching distance and just beyond: these decide
// trigger contacts, so an error here is a contact that fires early, late or never.
#include <cmath>

#include "physics_fixture.h"

namespace hs::physics_test {
namespace {

// Sets only what a sphere needs; the half extents, axes and segment ends stay as WorldShape leaves
// them.
WorldShape Sphere(Vec3 c, float r) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

// Takes half extents, not full sizes: a half of {1, 1, 1} is a box two units wide, from -1 to 1
// around its centre. The angles are in degrees, and leaving them out gives a box aligned with the
// world axes.
WorldShape Box(Vec3 c, Vec3 half, Vec3 euler = {}) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = c;
  s.halfExtents = half;
  const Quat q = Quat::Euler(euler);
  // The axes are the box's own right, up and forward turned into world space, in the same x, y, z
  // order as the half extents. Swapping two of them would pair a length with the wrong direction.
  s.axes[0] = Rotate(q, Vec3::Right());
  s.axes[1] = Rotate(q, Vec3::Up());
  s.axes[2] = Rotate(q, Vec3::Forward());
  return s;
}

// The points a and b are the centres of the round ends, not the tips, so the shape reaches r
// beyond each. With b at y = 1 and r = 1 the tip is at y = 2, and a sphere of radius 0.5 touches
// it from y = 2.5.
WorldShape Capsule(Vec3 a, Vec3 b, float r) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = (a + b) * 0.5f;
  s.segmentA = a;
  s.segmentB = b;
  s.radius = r;
  return s;
}

// Exact touching counts as overlap. Rows whose numbers a float holds exactly test the touching
// distance itself, while those built on a square root stay 0.001 inside it, so rounding cannot
// flip the result.
TEST(ShapePairs, OverlapAtTouchingAndNotBeyond) {
  // A unit box turned 45 degrees about y reaches sqrt(1 + 1), about 1.414, along x instead of 1.
  // Its edge therefore meets a face at 1 + root2 and another such edge at 2 * root2.
  const float root2 = std::sqrt(2.0f);
  const Vec3 unit{1, 1, 1};
  const struct {
    const char* name;
    WorldShape a, b;
    bool overlap;
  } cases[] = {
      {"boxes face to face", Box({}, unit), Box({2, 0, 0}, unit), true},
      {"boxes apart", Box({}, unit), Box({2.01f, 0, 0}, unit), false},
      {"turned box edge on a face", Box({}, unit), Box({1 + root2 - 0.001f, 0, 0}, unit, {0, 45, 0}), true},
      {"turned box edge short of a face", Box({}, unit), Box({1 + root2 + 0.01f, 0, 0}, unit, {0, 45, 0}), false},
      {"turned boxes edge to edge", Box({}, unit, {0, 45, 0}), Box({2 * root2 - 0.001f, 0, 0}, unit, {0, 45, 0}), true},
      {"turned boxes edges apart", Box({}, unit, {0, 45, 0}), Box({2 * root2 + 0.01f, 0, 0}, unit, {0, 45, 0}), false},
      {"capsule beside a box face", Box({}, unit), Capsule({1.5f, -1, 0}, {1.5f, 1, 0}, 0.5f), true},
      {"capsule short of a box face", Box({}, unit), Capsule({1.51f, -1, 0}, {1.51f, 1, 0}, 0.5f), false},
      // A capsule along z next to the box edge at x = y = 1: its distance to the edge is d * sqrt 2.
      {"capsule on a box edge", Box({}, unit), Capsule({1.35f, 1.35f, -3}, {1.35f, 1.35f, 3}, 0.5f), true},
      {"capsule past a box edge", Box({}, unit), Capsule({1.36f, 1.36f, -3}, {1.36f, 1.36f, 3}, 0.5f), false},
      {"capsule through a box", Box({}, unit), Capsule({-5, -5, 0}, {5, 5, 0.5f}, 0.1f), true},
      {"capsule end on a box corner", Box({}, unit), Capsule({2, 2, 2}, {5, 5, 5}, std::sqrt(3.0f) + 0.001f), true},
      {"capsule end short of a box corner", Box({}, unit), Capsule({2, 2, 2}, {5, 5, 5}, std::sqrt(3.0f) - 0.01f), false},
      {"crossed capsules touching", Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f), Capsule({0, 1, -2}, {0, 1, 2}, 0.5f), true},
      {"crossed capsules apart", Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f), Capsule({0, 1.01f, -2}, {0, 1.01f, 2}, 0.5f), false},
      {"parallel capsules touching", Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), Capsule({1, 0, 0}, {1, 3, 0}, 0.5f), true},
      {"parallel capsules apart", Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), Capsule({1.01f, 0, 0}, {1.01f, 3, 0}, 0.5f), false},
      {"sphere on a capsule end", Capsule({0, -1, 0}, {0, 1, 0}, 1), Sphere({0, 2.5f, 0}, 0.5f), true},
      {"sphere past a capsule end", Capsule({0, -1, 0}, {0, 1, 0}, 1), Sphere({0, 2.51f, 0}, 0.5f), false},
      {"sphere on a turned box corner", Box({}, unit, {0, 45, 0}), Sphere({0, 0, root2 + 0.999f}, 1), true},
      {"sphere past a turned box corner", Box({}, unit, {0, 45, 0}), Sphere({0, 0, root2 + 1.01f}, 1), false},
  };
  for (const auto& c : cases) {
    // A mismatch doesn't stop the loop, so one run reports every failing row by name.
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
    // Overlap doesn't depend on which shape comes first, so each row must give the same answer
    // both ways round.
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

}  // namespace
}  // namespace hs::physics_test
