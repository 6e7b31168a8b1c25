// The icon: opaque, the night-blue background in the corners, the ball's orange in the middle and
// the wall's grey across its foot, at every size the desktop installs; a maskable one keeps its
// picture inside the safe circle.
#include "app/common/icon_art.h"

#include <gtest/gtest.h>

namespace hs::frontend {
namespace {

struct Pixel {
  int r, g, b, a;
};
Pixel At(const std::vector<uint8_t>& rgba, int size, double u, double v) {
  const int x = static_cast<int>(u * size), y = static_cast<int>(v * size);
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(IconArt, TheSamePictureAtEverySize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    const auto rgba = DrawIcon(size);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(size) * size * 4);
    for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255);
    const Pixel corner = At(rgba, size, 0.02, 0.02), ball = At(rgba, size, 0.38, 0.22), wall = At(rgba, size, 0.5, 0.86);
    EXPECT_LT(corner.r, 40);  // night-blue
    EXPECT_GT(corner.b, corner.r);
    EXPECT_GT(ball.r, 200);  // orange
    EXPECT_LT(ball.b, 60);
    EXPECT_GT(wall.b, 60);  // grey brick or mortar, never orange
    EXPECT_LT(std::abs(wall.r - wall.b), 30);
  }
}

TEST(IconArt, AMaskableIconKeepsThePictureInsideTheSafeCircle) {
  const int size = 64;
  const auto full = DrawIcon(size), maskable = DrawIcon(size, 0.8);
  // The wall's left end: inside the full icon's picture, but outside the shrunken one's.
  EXPECT_GT(At(full, size, 0.06, 0.85).b, 60);
  EXPECT_LT(At(maskable, size, 0.06, 0.85).b, 60);
}

}  // namespace
}  // namespace hs::frontend
