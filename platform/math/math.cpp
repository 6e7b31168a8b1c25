#include "platform/math/math.h"

#include <cstring>
#include <utility>

namespace hs {

namespace {

// A turn of `degrees` about an axis of unit length. sin(±0) is ±0 and cos(±0) is 1 exactly, so a
// zero angle (the axes a one-axis turn leaves alone) skips the library calls with the same bits.
Quat TurnAbout(float degrees, Vec3 n) {
  const float half = degrees * kDegToRad * 0.5f;
  const float s = half == 0 ? half : std::sin(half);
  const float c = half == 0 ? 1.0f : std::cos(half);
  return {n.x * s, n.y * s, n.z * s, c};
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) { return TurnAbout(degrees, Normalized(axis)); }

Quat Quat::Euler(Vec3 d) {
  // The same angles come again and again (a ball's spin, a hand's sweep: a fixed turn a frame at a
  // steady frame rate), so the last few turns are kept by the bits of their angles.
  struct Kept {
    Vec3 degrees;
    Quat turn;
  };
  constexpr int kKept = 4;
  thread_local Kept kept[kKept];
  thread_local int filled = 0, next = 0;
  for (int i = 0; i < filled; ++i)
    if (std::memcmp(&kept[i].degrees, &d, sizeof d) == 0) return kept[i].turn;
  // z first, then x, then y: q = qy * qx * qz. The axes are of unit length already (normalising
  // one gives it back to the bit).
  const Quat turn = TurnAbout(d.y, Vec3::Up()) * TurnAbout(d.x, Vec3::Right()) * TurnAbout(d.z, Vec3::Forward());
  kept[next] = {d, turn};
  next = (next + 1) % kKept;
  if (filled < kKept) ++filled;
  return turn;
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalized(forward);
  if (LengthSquared(f) < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (LengthSquared(r) < 1e-12f) {
    // forward is parallel to up: pick any right vector perpendicular to forward.
    r = Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Right(), f);
  }
  r = Normalized(r);
  const Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f, turned into a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Normalized(q);
}

float WrapDegrees360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 ToEuler(Quat q) {
  // Inverse of Euler(): q = qy * qx * qz. The rotation matrix element m12 = -sin(x).
  const float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  float x, y, z;
  if (std::fabs(sinx) >= 0.9999f) {
    // Gimbal lock: put all of the remaining turn into y.
    x = std::copysign(kPi / 2, sinx);
    y = 2.0f * std::atan2(q.y, q.w);
    z = 0;
  } else {
    x = std::asin(sinx);
    y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {WrapDegrees360(x * kRadToDeg), WrapDegrees360(y * kRadToDeg), WrapDegrees360(z * kRadToDeg)};
}

Quat Nlerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalized({Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)});
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) return Nlerp(a, b, t);
  const float theta = std::acos(d);
  const float sa = std::sin((1 - t) * theta) / std::sin(theta);
  const float sb = std::sin(t * theta) / std::sin(theta);
  return Normalized({a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb});
}

float Angle(Quat a, Quat b) {
  const float d = std::fabs(Dot(Normalized(a), Normalized(b)));
  return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * kRadToDeg;
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  const Vec3 cx = Rotate(r, {s.x, 0, 0});
  const Vec3 cy = Rotate(r, {0, s.y, 0});
  const Vec3 cz = Rotate(r, {0, 0, s.z});
  Mat4 out;
  out.m[0] = cx.x; out.m[1] = cx.y; out.m[2] = cx.z; out.m[3] = 0;
  out.m[4] = cy.x; out.m[5] = cy.y; out.m[6] = cy.z; out.m[7] = 0;
  out.m[8] = cz.x; out.m[9] = cz.y; out.m[10] = cz.z; out.m[11] = 0;
  out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
  return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Mat4 p;
  for (float& v : p.m) v = 0;
  // View space looks along +z; GL clip space wants -z forward, so z is mirrored here.
  p.At(0, 0) = f / aspect;
  p.At(1, 1) = f;
  p.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  p.At(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  p.At(3, 2) = 1.0f;
  return p;
}

Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.At(0, 0) = 2.0f / (r - l);
  o.At(1, 1) = 2.0f / (t - b);
  o.At(2, 2) = 2.0f / (f - n);
  o.At(0, 3) = -(r + l) / (r - l);
  o.At(1, 3) = -(t + b) / (t - b);
  o.At(2, 3) = -(f + n) / (f - n);
  return o;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
  const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
  const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
  const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
  if (std::fabs(w) < 1e-12f) return {x, y, z};
  return {x / w, y / w, z / w};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, col);
      r.At(row, col) = s;
    }
  return r;
}

Mat4 Inverse(const Mat4& a) {
  // Gauss-Jordan elimination with partial pivoting on a copy.
  float m[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      m[r][c] = a.At(r, c);
      m[r][c + 4] = r == c ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    if (std::fabs(m[pivot][c]) < 1e-12f) return Mat4::Identity();
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(m[c][k], m[pivot][k]);
    const float inv = 1.0f / m[c][c];
    for (int k = 0; k < 8; ++k) m[c][k] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const float f = m[r][c];
      for (int k = 0; k < 8; ++k) m[r][k] -= f * m[c][k];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.At(r, c) = m[r][c + 4];
  return out;
}

}  // namespace hs
