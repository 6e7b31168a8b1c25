// Where the game's 9:16 screen stands on a surface: the desktop's letterbox and the browser's
// column over surfaces wider, taller and of the game's own shape, and the mapping of a surface's
// pixels (top-left origin) onto the game's screen, whose area GL counts from the bottom.
#include "app/common/screen_fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace hs::frontend {
namespace {

using ScreenFit = render::Viewport (*)(int width, int height) noexcept;

struct FitCase {
  const char* name;
  int width, height;
  ScreenFit fit;
  render::Viewport area;  // x, y from the bottom left, width, height
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, FitsTheGamesScreen) {
  const FitCase& c = GetParam();
  const render::Viewport v = c.fit(c.width, c.height);
  EXPECT_EQ(v.x, c.area.x);
  EXPECT_EQ(v.y, c.area.y);
  EXPECT_EQ(v.width, c.area.width);
  EXPECT_EQ(v.height, c.area.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFitTest,
    ::testing::Values(FitCase{"ownShapeLetterbox", 540, 960, Letterbox, {0, 0, 540, 960}},
                      FitCase{"ownShapeColumn", 1080, 1920, Column, {0, 0, 1080, 1920}},
                      // A desktop browser or a landscape window: bars at the sides either way.
                      FitCase{"wideLetterbox", 1280, 960, Letterbox, {370, 0, 540, 960}},
                      FitCase{"wideColumn", 1280, 960, Column, {370, 0, 540, 960}},
                      FitCase{"squareRoundsItsWidth", 1000, 1000, Letterbox, {218, 0, 563, 1000}},
                      // A 9:19.5 phone: the window bars it above and below, the page fills it.
                      FitCase{"tallLetterbox", 1080, 2340, Letterbox, {0, 210, 1080, 1920}},
                      FitCase{"tallColumn", 1080, 2340, Column, {0, 0, 1080, 2340}},
                      // One spare row: the odd bar goes above, GL's y counting from the bottom.
                      FitCase{"oneRowOver", 540, 961, Letterbox, {0, 0, 540, 960}},
                      FitCase{"onePixel", 1, 1, Letterbox, {0, 0, 1, 1}}),
    [](const ::testing::TestParamInfo<FitCase>& p) { return std::string(p.param.name); });

// The game's corners sit on the area's corners as the player sees them: with a bar above and none
// below, the game's top row is the surface's second row from the top.
TEST(SurfaceToGameTest, TheGamesCornersAreTheAreasCorners) {
  struct Case {
    int width, height;
    ScreenFit fit;
    double topLeftX, topLeftY;  // the game's (0, 0) on the surface, counted from its top left
  };
  for (const Case c : {Case{540, 961, Letterbox, 0, 1}, Case{1280, 960, Column, 370, 0},
                       Case{1080, 2340, Letterbox, 0, 210}, Case{1080, 2340, Column, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const render::Viewport area = c.fit(c.width, c.height);
    const Vec2 origin = SurfaceToGame(area, c.height, c.topLeftX, c.topLeftY);
    EXPECT_FLOAT_EQ(origin.x, 0);
    EXPECT_FLOAT_EQ(origin.y, 0);
    const Vec2 far = SurfaceToGame(area, c.height, c.topLeftX + area.width, c.topLeftY + area.height);
    EXPECT_FLOAT_EQ(far.x, static_cast<float>(area.width));
    EXPECT_FLOAT_EQ(far.y, static_cast<float>(area.height));
    // And back: a pixel of the game lands where it came from.
    const SurfacePoint back = GameToSurface(area, c.height, {123.5f, 456.25f});
    const Vec2 again = SurfaceToGame(area, c.height, back.x, back.y);
    EXPECT_FLOAT_EQ(again.x, 123.5f);
    EXPECT_FLOAT_EQ(again.y, 456.25f);
  }
}

}  // namespace
}  // namespace hs::frontend
