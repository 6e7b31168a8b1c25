// The icon: opaque, the night-blue background in the corners, the ball's orange in the middle and
// the wall's grey across its foot, at every size the desktop installs; a maskable one keeps its
// picture inside the safe circle, and fills it.
#include "app/common/icon_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  const auto full = DrawIcon(size), maskable = DrawIcon(size, kMaskableScale);
  // The wall's left end: inside the full icon's picture, but outside the shrunken one's.
  EXPECT_GT(At(full, size, 0.06, 0.85).b, 60);
  EXPECT_LT(At(maskable, size, 0.06, 0.85).b, 60);
}

// Every pixel of the maskable icon outside the safe circle (all of it, not only its centre) is
// the plain background, which a mask may cut anywhere; the picture still reaches out to within
// a tenth of the circle, not shrunk more than it needs. At the web app's 512 and 192 pixels, and
// at a size that rounds differently.
TEST(IconArt, TheMaskableIconsPictureFillsTheSafeCircleAndNothingBeyond) {
  for (int size : {512, 192, 101}) {
    SCOPED_TRACE(size);
    const auto rgba = DrawIcon(size, kMaskableScale);
    const std::vector<uint8_t> back(rgba.begin(), rgba.begin() + 4);  // a corner
    const double safe = kMaskableSafeRadius * size;
    double reach = 0;  // the farthest pixel centre that is not background
    int outside = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
        if (std::equal(back.begin(), back.end(), p)) continue;
        const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
        reach = std::max(reach, r);
        // The pixel's nearest point is at least r - 0.71 from the centre.
        if (r - std::sqrt(0.5) > safe) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << "pixels of the picture reach " << reach << " px from the centre, past the safe circle's " << safe;
    EXPECT_GT(reach, 0.9 * safe);
  }
}

}  // namespace
}  // namespace hs::frontend
