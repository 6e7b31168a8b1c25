// shapes.h: collision shapes in world space and the exact geometric tests run on them.
//
// A collider component turns its local description (centre, radius, size, height) and its
// object's pose into a WorldShape once per physics step; every query and contact test then works on
// these plain values. The tests here are exact (closed forms or exact piecewise minimisation), so a
// query's answer does not depend on tolerances or iteration counts:
//   - ray casts give the first entry point of a ray into a shape; a ray that starts inside a shape
//     does not hit that shape (it has no surface to enter through);
//   - overlap tests count touching as overlapping;
//   - sphere contacts give the push-out normal and depth used by the dynamic bodies.
#pragma once

#include <cstdint>

#include "platform/math/math.h"

namespace hs {

enum class ShapeKind : uint8_t { Sphere, Box, Capsule };

// An axis-aligned box in world space.
struct Aabb {
  Vec3 min{};
  Vec3 max{};
};

[[nodiscard]] constexpr bool Overlaps(const Aabb& a, const Aabb& b) noexcept {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// A shape placed in the world. Which fields count depends on `kind`.
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center{};                      // all kinds
  float radius = 0;                   // sphere, capsule
  Vec3 halfExtents{};                 // box, along its own axes
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: its local x, y, z in world space
  Vec3 segmentA{}, segmentB{};        // capsule: end points of the core segment
};

// The push-out of a sphere from a shape it penetrates: move the sphere by normal * depth.
struct SphereContact {
  Vec3 normal{0, 1, 0};
  float depth = 0;
};

[[nodiscard]] Aabb BoundsOf(const WorldShape& shape) noexcept;
// How far a box reaches from its centre along the world's axes (half its bounds' size).
[[nodiscard]] Vec3 BoxReach(const WorldShape& box) noexcept;

// The first entry of the ray origin + t * dir (dir of unit length) into the shape with
// 0 <= t <= maxT: gives t and the outward surface normal there. False when the ray misses, enters
// beyond maxT, or starts inside the shape.
[[nodiscard]] bool RayHit(const WorldShape& shape, Vec3 origin, Vec3 dir, float maxT, float& t,
                          Vec3& normal) noexcept;

// Whether the ray reaches the box within [0, maxT] (a cheap rejection before RayHit).
[[nodiscard]] bool RayReachesBox(const Aabb& box, Vec3 origin, Vec3 dir, float maxT) noexcept;

// Whether the shape and the sphere (center, radius) overlap or touch.
[[nodiscard]] bool OverlapsSphere(const WorldShape& shape, Vec3 center, float radius) noexcept;

// Whether two shapes overlap or touch.
[[nodiscard]] bool ShapesOverlap(const WorldShape& a, const WorldShape& b) noexcept;

// How far and along which direction a sphere must move to stop penetrating the shape; false when
// they do not penetrate (touching is not penetrating).
[[nodiscard]] bool ContactWithSphere(const WorldShape& shape, Vec3 center, float radius,
                                     SphereContact& out) noexcept;

// Building blocks, exposed for the world and for tests.
[[nodiscard]] Vec3 ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) noexcept;
[[nodiscard]] float SegmentSegmentDistanceSquared(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) noexcept;
[[nodiscard]] float SegmentBoxDistanceSquared(Vec3 p0, Vec3 p1, const WorldShape& box) noexcept;
[[nodiscard]] float PointBoxDistanceSquared(Vec3 p, const WorldShape& box) noexcept;

}  // namespace hs
