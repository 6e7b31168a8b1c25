// The procedural meshes: every shape is a closed, consistently wound surface inside its unit box,
// because the renderer culls back faces by winding and scales the unit meshes per instance.
#include "platform/render/mesh_gen.h"

#include <gtest/gtest.h>

#include <cmath>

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

class EveryShape : public ::testing::TestWithParam<MeshShape> {};

TEST_P(EveryShape, IndicesFormTrianglesOverTheVertices) {
  const MeshData m = BuildMesh(GetParam());
  ASSERT_FALSE(m.indices.empty());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

TEST_P(EveryShape, NormalsHaveUnitLength) {
  for (const MeshVertex& v : BuildMesh(GetParam()).vertices)
    EXPECT_NEAR(Length({v.nx, v.ny, v.nz}), 1.0f, 1e-3f);
}

TEST_P(EveryShape, EveryTriangleFacesAlongItsNormals) {
  // Placed at an uneven size, as a real part is, so the capsule's stretch and the torus's radii
  // take part in the check.
  const MeshShape shape = GetParam();
  const MeshData m = BuildMesh(shape);
  const Vec3 size = shape == MeshShape::Torus ? Vec3{1.0f, 0.2f, 1.0f} : Vec3{1.0f, 2.5f, 1.0f};
  int checked = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    const Vec3 pa = Place(shape, a, size), pb = Place(shape, b, size), pc = Place(shape, c, size);
    const Vec3 face = Cross(pb - pa, pc - pa);
    if (Length(face) < 1e-7f) continue;  // the degenerate triangles at a pole
    const Vec3 n = Vec3{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
    EXPECT_GT(Dot(face, n), 0.0f) << "triangle " << t / 3 << " is wound the wrong way";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_P(EveryShape, UnitMeshFitsItsUnitBox) {
  const MeshShape shape = GetParam();
  if (shape == MeshShape::Torus) GTEST_SKIP() << "a torus is placed from its ring and tube radii";
  for (const MeshVertex& v : BuildMesh(shape).vertices) {
    EXPECT_LE(std::fabs(v.px), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(v.py), 0.5f + 1e-5f);
    EXPECT_LE(std::fabs(v.pz), 0.5f + 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryShape, ::testing::ValuesIn(kShapes));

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
