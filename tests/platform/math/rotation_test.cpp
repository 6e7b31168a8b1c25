// Quat::Euler takes short cuts (no sine or cosine of a zero angle, no normalising of its unit axes,
// the last few turns kept): every turn must still be, to the bit, the product of the three axis
// turns worked out in full, signed zeros included, however often and in whatever order the same
// angles come back.
#include "platform/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace hs {
namespace {

Quat FullTurn(float degrees, Vec3 axis) {
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat FullEuler(Vec3 d) {
  return FullTurn(d.y, {0, 1, 0}) * FullTurn(d.x, {1, 0, 0}) * FullTurn(d.z, {0, 0, 1});
}

bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RotationTest, EulerIsTheFullProductToTheBit) {
  const std::vector<Vec3> angles = {
      {0, 0, 0},       {-0.0f, 0, 0},       {0, -0.0f, -0.0f}, {-8.333333f, 0, 0},   {0, 0, 0.1f},
      {0, 180, 0},     {0, -180, 0},        {90, 0, -0.0f},    {-500.0f / 60, 0, 0}, {0, 0, 5.5f / 60},
      {12, 34, 56},    {359.9f, -720, 1e-30f}, {1e-42f, 0, 0},  {0, 0.30f, 0},        {-0.0f, -0.0f, 45},
  };
  // Each angle again and again, and interleaved with more than the kept few.
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < angles.size(); ++i)
      for (size_t repeat = 0; repeat <= i % 3; ++repeat) {
        const Vec3 d = angles[(i * 7 + static_cast<size_t>(round)) % angles.size()];
        EXPECT_TRUE(SameBits(Quat::Euler(d), FullEuler(d))) << d.x << " " << d.y << " " << d.z;
      }
}

TEST(RotationTest, AngleAxisNormalisesItsAxis) {
  const Quat q = Quat::AngleAxis(90, {0, 2, 0});
  EXPECT_TRUE(SameBits(q, FullTurn(90, {0, 1, 0})));
  EXPECT_TRUE(SameBits(Quat::AngleAxis(0, {3, 0, 0}), FullTurn(0, {1, 0, 0})));
}

}  // namespace
}  // namespace hs
