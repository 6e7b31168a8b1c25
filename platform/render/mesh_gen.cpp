#include "platform/render/mesh_gen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace hs::render {

namespace {

class Builder {
 public:
  // placedByNormal: the shader puts vertices by their normal too (a torus).
  Builder(MeshData& m, bool placedByNormal) : m_(m), placedByNormal_(placedByNormal) {}

  uint16_t Vertex(Vec3 p, Vec3 n, float cap = 0) {
    m_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, cap});
    return static_cast<uint16_t>(m_.vertices.size() - 1);
  }
  // A triangle, unless two of its corners are one point (a grid's row at a pole): such a triangle
  // covers no pixel and would only cost the vertex and set-up work of a real one.
  void Tri(uint16_t a, uint16_t b, uint16_t c) {
    if (Same(a, b) || Same(b, c) || Same(a, c)) return;
    m_.indices.push_back(a);
    m_.indices.push_back(b);
    m_.indices.push_back(c);
  }
  // A quad a-b-c-d, counter-clockwise from outside.
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }

  // A grid of (rings + 1) x (segments + 1) vertices from `point(u, v)`; u runs round, v from top to
  // bottom. Seam vertices are doubled so each ring closes cleanly.
  template <class F>
  void Grid(int segments, int rings, F&& point) {
    const auto base = static_cast<uint16_t>(m_.vertices.size());
    for (int r = 0; r <= rings; ++r)
      for (int s = 0; s <= segments; ++s) point(static_cast<float>(s) / segments, static_cast<float>(r) / rings);
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<uint16_t>(base + r * row + s);
        const auto b = static_cast<uint16_t>(a + 1);
        const auto c = static_cast<uint16_t>(a + row + 1);
        const auto d = static_cast<uint16_t>(a + row);
        Quad(a, b, c, d);
      }
  }

 private:
  // Two vertices the vertex shader puts at one point whatever the part's size: the same unit
  // position and capsule hemisphere (and normal, where it places by the normal).
  [[nodiscard]] bool Same(uint16_t i, uint16_t j) const {
    const MeshVertex& a = m_.vertices[i];
    const MeshVertex& b = m_.vertices[j];
    constexpr float kEps = 1e-6f;
    auto near = [](float x, float y) { return std::fabs(x - y) < kEps; };
    if (!near(a.px, b.px) || !near(a.py, b.py) || !near(a.pz, b.pz) || a.cap != b.cap) return false;
    return !placedByNormal_ || (near(a.nx, b.nx) && near(a.ny, b.ny) && near(a.nz, b.nz));
  }

  MeshData& m_;
  bool placedByNormal_;
};

Vec3 Ring(float u) {
  const float a = u * 2 * kPi;
  return {std::cos(a), 0, std::sin(a)};
}

void AddBox(Builder& b) {
  struct Face {
    Vec3 n, u, v;
  };
  // u x v = n in a left-handed frame keeps each face counter-clockwise from outside.
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const Vec3 c = f.n * 0.5f;
    const uint16_t a = b.Vertex(c - f.u * 0.5f - f.v * 0.5f, f.n);
    const uint16_t bb = b.Vertex(c + f.u * 0.5f - f.v * 0.5f, f.n);
    const uint16_t cc = b.Vertex(c + f.u * 0.5f + f.v * 0.5f, f.n);
    const uint16_t d = b.Vertex(c - f.u * 0.5f + f.v * 0.5f, f.n);
    b.Quad(a, d, cc, bb);
  }
}

void AddSphere(Builder& b, int segments, int rings) {
  b.Grid(segments, rings, [&](float u, float v) {
    const float theta = v * kPi;  // 0 at the top
    const Vec3 n = Ring(u) * std::sin(theta) + Vec3{0, std::cos(theta), 0};
    b.Vertex(n * 0.5f, n);
  });
}

void AddCapsule(Builder& b, int segments, int halfRings) {
  // Top hemisphere, then bottom hemisphere; the band between them is the grid row joining the two
  // equators (both at y = 0 in the unit mesh, pulled apart by the shader).
  b.Grid(segments, 2 * halfRings + 1, [&](float u, float v) {
    const int r = static_cast<int>(std::lround(v * (2 * halfRings + 1)));
    const bool top = r <= halfRings;
    const int k = top ? r : r - 1;  // latitude step, 0..2*halfRings
    const float theta = static_cast<float>(k) / (2 * halfRings) * kPi;
    const Vec3 n = Ring(u) * std::sin(theta) + Vec3{0, std::cos(theta), 0};
    b.Vertex(n * 0.5f, n, top ? 1.0f : -1.0f);
  });
}

void AddDisc(Builder& b, int segments, float y, bool up) {
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  const uint16_t centre = b.Vertex({0, y, 0}, n);
  const auto first = static_cast<uint16_t>(centre + 1);
  for (int s = 0; s <= segments; ++s) b.Vertex(Ring(static_cast<float>(s) / segments) * 0.5f + Vec3{0, y, 0}, n);
  for (int s = 0; s < segments; ++s) {
    const auto i = static_cast<uint16_t>(first + s);
    if (up) b.Tri(centre, static_cast<uint16_t>(i + 1), i);
    else b.Tri(centre, i, static_cast<uint16_t>(i + 1));
  }
}

void AddCylinder(Builder& b, int segments) {
  b.Grid(segments, 1, [&](float u, float v) {
    const Vec3 n = Ring(u);
    b.Vertex(n * 0.5f + Vec3{0, 0.5f - v, 0}, n);
  });
  AddDisc(b, segments, 0.5f, true);
  AddDisc(b, segments, -0.5f, false);
}

void AddCone(Builder& b, int segments) {
  // Side normals lean up by the slope: radius 0.5 over height 1.
  const float slope = 0.5f;
  const float inv = 1.0f / std::sqrt(1 + slope * slope);
  b.Grid(segments, 1, [&](float u, float v) {
    const Vec3 ring = Ring(u);
    const Vec3 n = Vec3{ring.x, slope, ring.z} * inv;
    const Vec3 p = v == 0 ? Vec3{0, 0.5f, 0} : ring * 0.5f + Vec3{0, -0.5f, 0};
    b.Vertex(p, n);
  });
  AddDisc(b, segments, -0.5f, false);
}

void AddTorus(Builder& b, int segments, int tubeSegments) {
  b.Grid(segments, tubeSegments, [&](float u, float v) {
    const Vec3 ring = Ring(u);
    const float a = -v * 2 * kPi;  // v runs downwards over the outside, as on the sphere
    const Vec3 n = ring * std::cos(a) + Vec3{0, std::sin(a), 0};
    b.Vertex(ring, n);
  });
}

void AddPlane(Builder& b) {
  const Vec3 n{0, 1, 0};
  const uint16_t a = b.Vertex({-0.5f, 0, -0.5f}, n);
  const uint16_t bb = b.Vertex({0.5f, 0, -0.5f}, n);
  const uint16_t c = b.Vertex({0.5f, 0, 0.5f}, n);
  const uint16_t d = b.Vertex({-0.5f, 0, 0.5f}, n);
  b.Quad(a, d, c, bb);
}

// The tessellation of each round shape at each detail step: segments round, and rings (a
// sphere's latitudes, a capsule's per cap, a torus's round its tube).
struct Tessellation {
  int segments, rings;
};
// Each step serves parts about half as large on screen as the one before; the last, a square or
// pentagonal section, is for parts a few pixels across (most of a crowd's).
constexpr Tessellation kSphereSteps[kDetailSteps] = {{16, 10}, {10, 6}, {6, 4}, {4, 3}};
constexpr Tessellation kBallSteps[kDetailSteps] = {{24, 16}, {12, 8}, {8, 5}, {5, 3}};
constexpr Tessellation kCapsuleSteps[kDetailSteps] = {{14, 4}, {8, 2}, {5, 1}, {4, 1}};
// A torus's tube is a fraction of its ring (the game's: a fifth to a twentieth of the ring's
// radius), so at step 2, whose ring is under 10 pixels in radius, the tube is under 2 pixels and a
// three-sided section strays less than a pixel from it: a crowd's headbands, a quarter fewer
// triangles and vertices.
constexpr Tessellation kTorusSteps[kDetailSteps] = {{24, 8}, {14, 5}, {8, 3}, {5, 3}};
constexpr int kCylinderSteps[kDetailSteps] = {18, 10, 6, 4};
constexpr int kConeSteps[kDetailSteps] = {16, 10, 6, 4};

int ClampStep(int step) noexcept { return std::clamp(step, 0, kDetailSteps - 1); }

bool SameVertex(const MeshVertex& a, const MeshVertex& b) {
  constexpr float kEps = 1e-6f;
  auto near = [](float x, float y) { return std::fabs(x - y) < kEps; };
  return near(a.px, b.px) && near(a.py, b.py) && near(a.pz, b.pz) && near(a.nx, b.nx) && near(a.ny, b.ny) &&
         near(a.nz, b.nz) && a.cap == b.cap;
}

// One vertex for each point a grid makes more than once (a pole row, the seam where a ring
// closes), and none that no triangle uses: a software rasteriser shades every vertex an instance
// names, so a crowd's coarse capsule costs half the vertex work it would with the grid's copies.
void Weld(MeshData& m) {
  std::vector<MeshVertex> kept;
  std::vector<uint16_t> remap(m.vertices.size(), 0);
  std::vector<bool> used(m.vertices.size(), false);
  for (uint16_t i : m.indices) used[i] = true;
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    if (!used[i]) continue;
    size_t k = 0;
    while (k < kept.size() && !SameVertex(kept[k], m.vertices[i])) ++k;
    if (k == kept.size()) kept.push_back(m.vertices[i]);
    remap[i] = static_cast<uint16_t>(k);
  }
  for (uint16_t& i : m.indices) i = remap[i];
  m.vertices = std::move(kept);
}

}  // namespace

MeshData BuildMesh(MeshShape shape, int detailStep) {
  const auto s = static_cast<size_t>(ClampStep(detailStep));
  MeshData m;
  Builder b(m, shape == MeshShape::Torus);
  switch (shape) {
    case MeshShape::Box: AddBox(b); break;
    case MeshShape::Sphere: AddSphere(b, kSphereSteps[s].segments, kSphereSteps[s].rings); break;
    case MeshShape::Capsule: AddCapsule(b, kCapsuleSteps[s].segments, kCapsuleSteps[s].rings); break;
    case MeshShape::Cylinder: AddCylinder(b, kCylinderSteps[s]); break;
    case MeshShape::Cone: AddCone(b, kConeSteps[s]); break;
    case MeshShape::Torus: AddTorus(b, kTorusSteps[s].segments, kTorusSteps[s].rings); break;
    case MeshShape::Plane: AddPlane(b); break;
    case MeshShape::Ball: AddSphere(b, kBallSteps[s].segments, kBallSteps[s].rings); break;
  }
  Weld(m);
  return m;
}

int SegmentsAround(MeshShape shape, int detailStep) noexcept {
  const auto s = static_cast<size_t>(ClampStep(detailStep));
  switch (shape) {
    case MeshShape::Sphere: return kSphereSteps[s].segments;
    case MeshShape::Ball: return kBallSteps[s].segments;
    case MeshShape::Capsule: return kCapsuleSteps[s].segments;
    case MeshShape::Torus: return kTorusSteps[s].segments;
    case MeshShape::Cylinder: return kCylinderSteps[s];
    case MeshShape::Cone: return kConeSteps[s];
    case MeshShape::Box:
    case MeshShape::Plane: break;
  }
  return 4;
}

int DetailStepFor(MeshShape shape, float radiusPixels, float errorPixels) noexcept {
  if (shape == MeshShape::Box || shape == MeshShape::Plane) return 0;
  if (!(radiusPixels > 0)) return kDetailSteps - 1;  // also a NaN from a degenerate view
  // 1 - cos(pi / n) of every shape and step, worked out once: a crowd asks this of every part.
  static const auto kStray = [] {
    std::array<std::array<float, kDetailSteps>, kShapeCount> t{};
    for (int s = 0; s < kShapeCount; ++s)
      for (int step = 0; step < kDetailSteps; ++step)
        t[static_cast<size_t>(s)][static_cast<size_t>(step)] =
            1 - std::cos(kPi / static_cast<float>(SegmentsAround(static_cast<MeshShape>(s), step)));
    return t;
  }();
  const auto& stray = kStray[static_cast<size_t>(shape)];
  for (int step = kDetailSteps - 1; step > 0; --step)
    if (radiusPixels * stray[static_cast<size_t>(step)] <= errorPixels) return step;
  return 0;
}

ShapeScale ScaleForShape(MeshShape shape, Vec3 size) noexcept {
  const float d = size.x;
  switch (shape) {
    case MeshShape::Box: return {size.x, size.y, size.z, 0};
    case MeshShape::Sphere: return {size.x, size.y, size.z, 0};
    case MeshShape::Capsule: return {d, d, d, std::max(size.y - d, 0.0f)};
    case MeshShape::Cylinder:
    case MeshShape::Cone: return {d, size.y, d, 0};
    case MeshShape::Torus: {
      const float tube = std::min(size.y, size.x);
      return {(size.x - tube) * 0.5f, tube * 0.5f, 0, 0};
    }
    case MeshShape::Plane: return {size.x, 1, size.z, 0};
    case MeshShape::Ball: return {d, d, d, 0};
  }
  return {1, 1, 1, 0};
}

}  // namespace hs::render
