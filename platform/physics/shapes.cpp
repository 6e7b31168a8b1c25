// shapes.cpp: exact ray, overlap and contact tests on world-space spheres, boxes and capsules.
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace hs {

namespace {

constexpr float kTiny = 1e-12f;

float Get(Vec3 v, int i) noexcept { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vec3 Abs(Vec3 v) noexcept { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A point or direction in a box's own frame (origin at its centre).
Vec3 ToBoxFrame(const WorldShape& box, Vec3 v) noexcept {
  return {Dot(v, box.axes[0]), Dot(v, box.axes[1]), Dot(v, box.axes[2])};
}
Vec3 FromBoxFrame(const WorldShape& box, Vec3 v) noexcept {
  return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z;
}

// Squared distance from a point given in the box's frame to the box.
float LocalPointBoxDistanceSquared(const float p[3], const float h[3]) noexcept {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float excess = std::fabs(p[i]) - h[i];
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

// First entry of the ray into a sphere; the origin must not be inside.
bool RaySphere(Vec3 center, float radius, Vec3 origin, Vec3 dir, float& t) noexcept {
  const Vec3 oc = origin - center;
  const float b = Dot(oc, dir);
  const float c = Dot(oc, oc) - radius * radius;
  if (c < 0 || b > 0) return false;  // inside, or outside and heading away
  const float disc = b * b - c;
  if (disc < 0) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayHitSphere(const WorldShape& s, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) noexcept {
  if (!RaySphere(s.center, s.radius, origin, dir, t) || t > maxT) return false;
  normal = Normalized(origin + dir * t - s.center);
  if (LengthSquared(normal) == 0) normal = -dir;  // a point sphere
  return true;
}

bool RayHitBox(const WorldShape& box, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) noexcept {
  const Vec3 o = ToBoxFrame(box, origin - box.center);
  const Vec3 d = ToBoxFrame(box, dir);
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const float oi = Get(o, i), di = Get(d, i), hi = Get(box.halfExtents, i);
    if (std::fabs(di) < kTiny) {
      if (std::fabs(oi) > hi) return false;  // parallel to this slab and outside it
      continue;
    }
    float ta = (-hi - oi) / di, tb = (hi - oi) / di;
    if (ta > tb) std::swap(ta, tb);
    if (ta > enter) { enter = ta; enterAxis = i; }
    exit = std::min(exit, tb);
    if (enter > exit) return false;
  }
  // A negative entry means the origin is inside the box (or the box is behind it).
  if (enterAxis < 0 || enter < 0 || enter > maxT) return false;
  t = enter;
  normal = box.axes[enterAxis] * (Get(d, enterAxis) > 0 ? -1.0f : 1.0f);
  return true;
}

// The ray against the lateral surface of the capsule's cylinder, between the end points.
bool RayCapsuleBody(const WorldShape& c, Vec3 origin, Vec3 dir, float& t) noexcept {
  const Vec3 ba = c.segmentB - c.segmentA;
  const Vec3 oa = origin - c.segmentA;
  const float baba = Dot(ba, ba), bard = Dot(ba, dir), baoa = Dot(ba, oa);
  const float qa = baba - bard * bard;
  if (baba < kTiny || qa <= 1e-7f * baba) return false;  // a sphere, or a ray along the axis
  const float qb = baba * Dot(dir, oa) - baoa * bard;
  const float qc = baba * Dot(oa, oa) - baoa * baoa - c.radius * c.radius * baba;
  const float h = qb * qb - qa * qc;
  if (h < 0) return false;
  t = (-qb - std::sqrt(h)) / qa;
  const float y = baoa + t * bard;
  return t >= 0 && y >= 0 && y <= baba;
}

bool RayHitCapsule(const WorldShape& c, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) noexcept {
  const float r2 = c.radius * c.radius;
  if (LengthSquared(origin - ClosestPointOnSegment(c.segmentA, c.segmentB, origin)) < r2) return false;
  // The capsule is the union of a cylinder and two end spheres, and the origin is outside all
  // three, so its first entry is the nearest of their first entries.
  float best = std::numeric_limits<float>::infinity(), candidate = 0;
  if (RayCapsuleBody(c, origin, dir, candidate)) best = candidate;
  if (RaySphere(c.segmentA, c.radius, origin, dir, candidate)) best = std::min(best, candidate);
  if (RaySphere(c.segmentB, c.radius, origin, dir, candidate)) best = std::min(best, candidate);
  if (!std::isfinite(best) || best > maxT) return false;  // no entry at all, or too far
  t = best;
  const Vec3 p = origin + dir * t;
  normal = Normalized(p - ClosestPointOnSegment(c.segmentA, c.segmentB, p));
  if (LengthSquared(normal) == 0) normal = -dir;
  return true;
}

// Separating-axis test of two oriented boxes: the three face axes of each and their nine cross
// products. A small epsilon on the absolute rotation keeps near-parallel edges from producing
// a false separating axis out of rounding noise.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) noexcept {
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  const Vec3 tw = b.center - a.center;
  const float t[3] = {Dot(tw, a.axes[0]), Dot(tw, a.axes[1]), Dot(tw, a.axes[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

int Rank(ShapeKind k) noexcept { return static_cast<int>(k); }

}  // namespace

Vec3 BoxReach(const WorldShape& s) noexcept {
  const Vec3 h = s.halfExtents;
  return Abs(s.axes[0]) * h.x + Abs(s.axes[1]) * h.y + Abs(s.axes[2]) * h.z;
}

Aabb BoundsOf(const WorldShape& s) noexcept {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const Vec3 r{s.radius, s.radius, s.radius};
      return {s.center - r, s.center + r};
    }
    case ShapeKind::Box: {
      const Vec3 ext = BoxReach(s);
      return {s.center - ext, s.center + ext};
    }
    case ShapeKind::Capsule: {
      const Vec3 r{s.radius, s.radius, s.radius};
      const Vec3 lo{std::min(s.segmentA.x, s.segmentB.x), std::min(s.segmentA.y, s.segmentB.y),
                    std::min(s.segmentA.z, s.segmentB.z)};
      const Vec3 hi{std::max(s.segmentA.x, s.segmentB.x), std::max(s.segmentA.y, s.segmentB.y),
                    std::max(s.segmentA.z, s.segmentB.z)};
      return {lo - r, hi + r};
    }
  }
  return {s.center, s.center};
}

bool RayHit(const WorldShape& shape, Vec3 origin, Vec3 dir, float maxT, float& t, Vec3& normal) noexcept {
  switch (shape.kind) {
    case ShapeKind::Sphere: return RayHitSphere(shape, origin, dir, maxT, t, normal);
    case ShapeKind::Box: return RayHitBox(shape, origin, dir, maxT, t, normal);
    case ShapeKind::Capsule: return RayHitCapsule(shape, origin, dir, maxT, t, normal);
  }
  return false;
}

bool RayReachesBox(const Aabb& box, Vec3 origin, Vec3 dir, float maxT) noexcept {
  float enter = 0, exit = maxT;
  for (int i = 0; i < 3; ++i) {
    const float o = Get(origin, i), d = Get(dir, i), lo = Get(box.min, i), hi = Get(box.max, i);
    if (std::fabs(d) < kTiny) {
      if (o < lo || o > hi) return false;
      continue;
    }
    const float inv = 1.0f / d;
    float ta = (lo - o) * inv, tb = (hi - o) * inv;
    if (ta > tb) std::swap(ta, tb);
    enter = std::max(enter, ta);
    exit = std::min(exit, tb);
    if (enter > exit) return false;
  }
  return true;
}

Vec3 ClosestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) noexcept {
  const Vec3 ab = b - a;
  const float len2 = Dot(ab, ab);
  if (len2 < kTiny) return a;
  return a + ab * Clamp01(Dot(p - a, ab) / len2);
}

float SegmentSegmentDistanceSquared(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) noexcept {
  const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a < kTiny && e < kTiny) return Dot(r, r);
  if (a < kTiny) {
    t = Clamp01(f / e);
  } else {
    const float c = Dot(d1, r);
    if (e < kTiny) {
      s = Clamp01(-c / a);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > 1e-7f * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;  // parallel: any s
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  return LengthSquared((p0 + d1 * s) - (q0 + d2 * t));
}

float PointBoxDistanceSquared(Vec3 p, const WorldShape& box) noexcept {
  const Vec3 l = ToBoxFrame(box, p - box.center);
  const float lp[3] = {l.x, l.y, l.z};
  const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  return LocalPointBoxDistanceSquared(lp, h);
}

// The squared distance from p(t) = a + t d to the box is convex and, between the values of t where
// p crosses a face plane, a quadratic in t. Minimising each quadratic on its interval gives the
// exact minimum without iteration.
float SegmentBoxDistanceSquared(Vec3 p0, Vec3 p1, const WorldShape& box) noexcept {
  const Vec3 la = ToBoxFrame(box, p0 - box.center);
  const Vec3 ld = ToBoxFrame(box, p1 - p0);
  const float a[3] = {la.x, la.y, la.z}, d[3] = {ld.x, ld.y, ld.z};
  const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  float ts[8] = {0, 1};
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kTiny) continue;
    for (const float plane : {-h[i], h[i]}) {
      const float t = (plane - a[i]) / d[i];
      if (t > 0 && t < 1) ts[n++] = t;
    }
  }
  for (int i = 1; i < n; ++i)  // insertion sort: at most eight values
    for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
  float best = std::numeric_limits<float>::infinity();
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = ts[k], t1 = ts[k + 1], mid = 0.5f * (t0 + t1);
    float qa = 0, qb = 0;  // f(t) = qa t^2 + qb t + const on this interval
    for (int i = 0; i < 3; ++i) {
      const float x = a[i] + mid * d[i];
      if (x > h[i] || x < -h[i]) {
        const float off = a[i] - (x > h[i] ? h[i] : -h[i]);
        qa += d[i] * d[i];
        qb += 2 * d[i] * off;
      }
    }
    const float t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
    const float p[3] = {a[0] + t * d[0], a[1] + t * d[1], a[2] + t * d[2]};
    best = std::min(best, LocalPointBoxDistanceSquared(p, h));
  }
  return best;
}

bool OverlapsSphere(const WorldShape& s, Vec3 center, float radius) noexcept {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const float r = s.radius + radius;
      return LengthSquared(center - s.center) <= r * r;
    }
    case ShapeKind::Box: return PointBoxDistanceSquared(center, s) <= radius * radius;
    case ShapeKind::Capsule: {
      const float r = s.radius + radius;
      return LengthSquared(center - ClosestPointOnSegment(s.segmentA, s.segmentB, center)) <= r * r;
    }
  }
  return false;
}

bool ShapesOverlap(const WorldShape& first, const WorldShape& second) noexcept {
  const bool swap = Rank(first.kind) > Rank(second.kind);
  const WorldShape& a = swap ? second : first;  // kinds in the order sphere, box, capsule
  const WorldShape& b = swap ? first : second;
  if (a.kind == ShapeKind::Sphere) return OverlapsSphere(b, a.center, a.radius);
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxesOverlap(a, b);
  if (a.kind == ShapeKind::Box)
    return SegmentBoxDistanceSquared(b.segmentA, b.segmentB, a) <= b.radius * b.radius;
  const float r = a.radius + b.radius;
  return SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
}

bool ContactWithSphere(const WorldShape& s, Vec3 center, float radius, SphereContact& out) noexcept {
  if (s.kind != ShapeKind::Box) {
    const Vec3 core = s.kind == ShapeKind::Sphere ? s.center
                                                  : ClosestPointOnSegment(s.segmentA, s.segmentB, center);
    const Vec3 d = center - core;
    const float reach = radius + s.radius;
    const float dist2 = LengthSquared(d);
    if (dist2 >= reach * reach) return false;
    const float dist = std::sqrt(dist2);
    out.normal = dist > 1e-6f ? d / dist : Vec3::Up();
    out.depth = reach - dist;
    return true;
  }
  const Vec3 l = ToBoxFrame(s, center - s.center);
  const Vec3 h = s.halfExtents;
  const Vec3 q{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
  if (!(q == l)) {  // the centre is outside the box: push away from the nearest surface point
    const Vec3 d = l - q;
    const float dist2 = LengthSquared(d);
    if (dist2 >= radius * radius) return false;
    const float dist = std::sqrt(dist2);
    out.normal = FromBoxFrame(s, d / dist);
    out.depth = radius - dist;
    return true;
  }
  // The centre is inside: leave through the nearest face.
  int axis = 0;
  float room = h.x - std::fabs(l.x);
  for (int i = 1; i < 3; ++i) {
    const float r = Get(h, i) - std::fabs(Get(l, i));
    if (r < room) { room = r; axis = i; }
  }
  out.normal = s.axes[axis] * (Get(l, axis) >= 0 ? 1.0f : -1.0f);
  out.depth = radius + room;
  return true;
}

}  // namespace hs
