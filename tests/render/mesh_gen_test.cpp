// The procedural meshes: every shape is a closed, consistently wound surface inside its unit box,
// because the renderer culls back faces by winding and scales the unit meshes per instance.
#include "platform/render/mesh_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace hs::render {
namespace {

constexpr MeshShape kShapes[] = {MeshShape::Box,   MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                                 MeshShape::Cone,  MeshShape::Torus,  MeshShape::Plane,   MeshShape::Ball};

// Where the vertex shader puts a vertex of a unit mesh for a given size (see mesh_gen.h).
Vec3 Place(MeshShape shape, const MeshVertex& v, Vec3 size) {
  const ShapeScale s = ScaleForShape(shape, size);
  const Vec3 p{v.px, v.py, v.pz}, n{v.nx, v.ny, v.nz};
  if (shape == MeshShape::Torus) return p * s.x + n * s.y;
  return {p.x * s.x, p.y * s.y + v.cap * s.w * 0.5f, p.z * s.z};
}

// Every shape at every detail step: the coarse steps are what a crowd is drawn with.
class EveryShape : public ::testing::TestWithParam<std::tuple<MeshShape, int>> {
 protected:
  [[nodiscard]] MeshShape shape() const { return std::get<0>(GetParam()); }
  [[nodiscard]] MeshData Mesh() const { return BuildMesh(shape(), std::get<1>(GetParam())); }
};

TEST_P(EveryShape, IndicesFormTrianglesOverTheVertices) {
  const MeshData m = Mesh();
  ASSERT_FALSE(m.indices.empty());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

TEST_P(EveryShape, EveryVertexIsUsedOnceAndNoPointIsRepeated) {
  // The vertex shader runs for every vertex an instance names: a pole row's copies or a ring's
  // closing seam left as separate vertices would be shaded again for the same point and normal.
  const MeshData m = Mesh();
  std::vector<bool> used(m.vertices.size(), false);
  for (uint16_t i : m.indices) used[i] = true;
  for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_TRUE(used[i]) << "vertex " << i << " is in no triangle";
  auto same = [](const MeshVertex& a, const MeshVertex& b) {
    const Vec3 dp{a.px - b.px, a.py - b.py, a.pz - b.pz}, dn{a.nx - b.nx, a.ny - b.ny, a.nz - b.nz};
    return Length(dp) < 1e-5f && Length(dn) < 1e-5f && a.cap == b.cap;
  };
  for (size_t i = 0; i < m.vertices.size(); ++i)
    for (size_t j = i + 1; j < m.vertices.size(); ++j)
      EXPECT_FALSE(same(m.vertices[i], m.vertices[j])) << "vertices " << i << " and " << j << " are one point";
}

TEST_P(EveryShape, NormalsHaveUnitLength) {
  for (const MeshVertex& v : Mesh().vertices)
    EXPECT_NEAR(Length({v.nx, v.ny, v.nz}), 1.0f, 1e-3f);
}

TEST_P(EveryShape, EveryTriangleFacesAlongItsNormals) {
  // Placed at an uneven size, as a real part is, so the capsule's stretch and the torus's radii
  // take part in the check. A triangle of no area (two corners at a pole) would cost vertex and
  // set-up work for no pixel, so there must be none.
  const MeshShape shape = this->shape();
  const MeshData m = Mesh();
  const Vec3 size = shape == MeshShape::Torus ? Vec3{1.0f, 0.2f, 1.0f} : Vec3{1.0f, 2.5f, 1.0f};
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    const Vec3 pa = Place(shape, a, size), pb = Place(shape, b, size), pc = Place(shape, c, size);
    const Vec3 face = Cross(pb - pa, pc - pa);
    ASSERT_GT(Length(face), 1e-6f) << "triangle " << t / 3 << " has no area";
    const Vec3 n = Vec3{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
    EXPECT_GT(Dot(face, n), 0.0f) << "triangle " << t / 3 << " is wound the wrong way";
  }
}

TEST_P(EveryShape, UnitMeshFitsItsUnitBox) {
  if (shape() == MeshShape::Torus) GTEST_SKIP() << "a torus is placed from its ring and tube radii";
  for (const MeshVertex& v : Mesh().vertices) {
    EXPECT_LE(std::fabs(v.px), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(v.py), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(v.pz), 0.5f + 1e-5f);
  }
}

// Rows are named for their shape and detail step ("Capsule_step2"), so a failure says which.
std::string ShapeRowName(const ::testing::TestParamInfo<std::tuple<MeshShape, int>>& info) {
  constexpr const char* kNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Torus", "Plane", "Ball"};
  static_assert(std::size(kNames) == static_cast<size_t>(MeshShape::Ball) + 1, "a name for every shape");
  return std::string(kNames[static_cast<size_t>(std::get<0>(info.param))]) + "_step" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape, ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::Range(0, kDetailSteps)),
                         ShapeRowName);

TEST(DetailStep, ChosenOutlineStaysWithinTheErrorAndIsTheCoarsestThatDoes) {
  // For each round shape and a spread of sizes on screen: the polygon of the chosen step strays
  // from the true outline by at most the error (r (1 - cos(pi/n))), unless even the finest step
  // cannot keep it; the next coarser step would stray further; a larger part never gets a coarser
  // step than a smaller one.
  constexpr float kError = 0.75f;
  auto strays = [](MeshShape shape, int step, float r) {
    return r * (1 - std::cos(kPi / static_cast<float>(SegmentsAround(shape, step))));
  };
  for (MeshShape shape : kShapes) {
    if (shape == MeshShape::Box || shape == MeshShape::Plane) continue;
    int last = kDetailSteps - 1;
    for (float r = 0.25f; r < 400; r *= 1.3f) {
      const int step = DetailStepFor(shape, r, kError);
      ASSERT_GE(step, 0);
      ASSERT_LT(step, kDetailSteps);
      if (step > 0) {
        EXPECT_LE(strays(shape, step, r), kError) << static_cast<int>(shape) << " r " << r;
      }
      if (step < kDetailSteps - 1) {
        EXPECT_GT(strays(shape, step + 1, r), kError) << static_cast<int>(shape) << " r " << r;
      }
      EXPECT_LE(step, last) << "a larger part got a coarser step: " << static_cast<int>(shape) << " r " << r;
      last = step;
    }
    EXPECT_EQ(last, 0) << "a close-up of shape " << static_cast<int>(shape) << " is not drawn at the finest step";
  }
}

TEST(DetailStep, FlatShapesAndDegenerateSizes) {
  // Boxes and planes have one step whatever their size; a size of none, below none or NaN (a
  // degenerate view) gets the coarsest step rather than an index out of range.
  struct Case {
    MeshShape shape;
    float radius;
    int step;
  };
  const Case cases[] = {
      {MeshShape::Box, 0.1f, 0},         {MeshShape::Box, 500, 0},         {MeshShape::Plane, 3, 0},
      {MeshShape::Sphere, 0, kDetailSteps - 1}, {MeshShape::Ball, -4, kDetailSteps - 1},
      {MeshShape::Capsule, std::nanf(""), kDetailSteps - 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DetailStepFor(c.shape, c.radius, 0.75f), c.step) << static_cast<int>(c.shape) << " r " << c.radius;
}

TEST(DetailStep, EachStepOfARoundShapeHasFewerTrianglesThanTheOneBefore) {
  for (MeshShape shape : kShapes) {
    if (shape == MeshShape::Box || shape == MeshShape::Plane) continue;
    for (int step = 1; step < kDetailSteps; ++step)
      EXPECT_LT(BuildMesh(shape, step).indices.size(), BuildMesh(shape, step - 1).indices.size())
          << static_cast<int>(shape) << " step " << step;
  }
}

TEST(ShapeScale, CapsuleKeepsRoundCapsAndReachesItsFullHeight) {
  const MeshShape shape = MeshShape::Capsule;
  const MeshData m = BuildMesh(shape);
  float top = -1e9f, bottom = 1e9f, widest = 0;
  for (const MeshVertex& v : m.vertices) {
    const Vec3 p = Place(shape, v, {0.4f, 1.8f, 0.4f});
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
    widest = std::max(widest, std::sqrt(p.x * p.x + p.z * p.z));
  }
  EXPECT_NEAR(top - bottom, 1.8f, 1e-4f);
  EXPECT_NEAR(widest, 0.2f, 1e-4f);
}

TEST(ShapeScale, TorusRingAndTubeComeFromOuterAndTubeDiameters) {
  const ShapeScale s = ScaleForShape(MeshShape::Torus, {1.0f, 0.1f, 1.0f});
  EXPECT_NEAR(s.x, 0.45f, 1e-6f);  // centre line of the tube
  EXPECT_NEAR(s.y, 0.05f, 1e-6f);
}

TEST(ShapeScale, CapsuleShorterThanItsWidthIsASphere) {
  EXPECT_EQ(ScaleForShape(MeshShape::Capsule, {1.0f, 0.5f, 1.0f}).w, 0.0f);
}

}  // namespace
}  // namespace hs::render
