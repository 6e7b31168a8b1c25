// mesh_gen.h: the procedural meshes the renderer draws every MeshRenderer shape with.
//
// Each shape is built once at unit size and scaled per instance in the vertex shader, so one mesh
// serves every enemy, ball and coin of its shape. Two shapes cannot be a plain scale of a unit mesh
// and carry extra data for the shader:
//   Capsule  vertices of the top hemisphere have cap = +1, the bottom one cap = -1; the shader moves
//            them apart by half of (height - diameter), so the caps stay round at any height.
//   Torus    position holds the unit direction from the centre to the ring's centre line and normal
//            the direction from that line out to the surface; the shader puts the vertex at
//            ring * ringRadius + normal * tubeRadius.
// Everything else is centred on the origin inside the unit cube (a cylinder or a cone from y = -0.5
// to 0.5, a plane at y = 0 facing up). Every triangle (a, b, c) has cross(b - a, c - a) pointing out
// of the surface, along its vertex normals; in the engine's left-handed frame that is clockwise on
// screen, so the renderer culls with glFrontFace(GL_CW).
//
// Needs only the visual module's shape list; no GL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/visual/mesh_renderer.h"

namespace hs::render {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float cap;  // capsule hemisphere: +1 top, -1 bottom, 0 elsewhere
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles
};

inline constexpr int kShapeCount = static_cast<int>(MeshShape::Ball) + 1;

// Level of detail: every round shape is built at kDetailSteps tessellations, step 0 the finest
// (a ball 24 segments round), each later one coarser. Boxes and planes have one step.
inline constexpr int kDetailSteps = 3;

// The unit mesh of the shape at a detail step (clamped to the steps there are).
[[nodiscard]] MeshData BuildMesh(MeshShape shape, int detailStep = 0);

// The segments round the shape's outline at a detail step (4 for a box, whose outline is exact).
[[nodiscard]] int SegmentsAround(MeshShape shape, int detailStep) noexcept;

// The coarsest detail step whose outline, drawn `radiusPixels` across from its centre to its rim,
// strays at most `errorPixels` from the true round shape: a polygon of n sides is r (1 - cos(pi/n))
// inside its circle at worst. A part a few pixels across gets the coarsest step, a close-up the
// finest.
[[nodiscard]] int DetailStepFor(MeshShape shape, float radiusPixels, float errorPixels) noexcept;

// How an instance of the shape is scaled from its MeshRenderer size, as the vertex shader reads it:
// xyz scale the unit mesh, w is the capsule's stretch (height - diameter, never negative). For a
// torus, x is the ring radius and y the tube radius.
struct ShapeScale {
  float x, y, z, w;
};
[[nodiscard]] ShapeScale ScaleForShape(MeshShape shape, Vec3 size) noexcept;

}  // namespace hs::render
