// math.h: the small vector, quaternion and matrix types of the engine.
//
// Conventions: y is up, z is forward (into the screen), x is right; rotations follow the left-hand
// rule, so a positive turn about y swings +z towards +x. Euler angles are degrees, applied in the
// order z, then x, then y (roll, pitch, yaw), and read back in [0, 360). Everything is a plain value
// type with no allocation; nothing here knows about objects or scenes.
#pragma once

#include <cmath>

namespace hs {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
constexpr float LengthSquared(Vec3 v) { return Dot(v, v); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
inline Vec3 Normalized(Vec3 v) {
  const float len = Length(v);
  return len > 1e-6f ? v / len : Vec3{};
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A half-line: physics ray casts and the camera's screen-point rays.
struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};  // unit length
  [[nodiscard]] Vec3 GetPoint(float distance) const noexcept {
    return {origin.x + direction.x * distance, origin.y + direction.y * distance,
            origin.z + direction.z * distance};
  }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  // A rotation of `degrees` about `axis` (need not be normalised).
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
  // The rotation whose forward (+z) points along `forward` and whose up is as close to `up` as
  // possible. A zero forward gives the identity.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
};

constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr Quat Conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
// Inverse of a unit quaternion.
constexpr Quat Inverse(Quat q) { return Conjugate(q); }
// Inline, as every moving object's pose and shape are worked out with them each frame.
inline Quat Normalized(Quat q) {
  const float len = std::sqrt(Dot(q, q));
  if (len < 1e-12f) return Quat::Identity();
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}
// Rotates v by the unit quaternion q.
inline Vec3 Rotate(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}
inline Vec3 operator*(Quat q, Vec3 v) { return Rotate(q, v); }
// Euler angles in degrees of a unit quaternion, each in [0, 360).
Vec3 ToEuler(Quat q);
// Normalised linear interpolation from a towards b by t, clamped to [0, 1], taking the short way.
Quat Nlerp(Quat a, Quat b, float t);
// Spherical interpolation, clamped, short way.
Quat Slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

// Column-major 4x4 matrix, as GL expects it: m[col * 4 + row].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Perspective projection with a vertical field of view in degrees, mapping view-space +z forward
  // (the left-handed convention above) into GL clip space.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Vec3 MultiplyPoint(Vec3 p) const;   // with the perspective divide
  Vec3 MultiplyVector(Vec3 v) const;  // rotation and scale only
};

Mat4 operator*(const Mat4& a, const Mat4& b);
// Inverse of a general 4x4 matrix; gives the identity for a singular one.
Mat4 Inverse(const Mat4& a);

// An angle in degrees brought into [0, 360).
float WrapDegrees360(float deg);

}  // namespace hs
