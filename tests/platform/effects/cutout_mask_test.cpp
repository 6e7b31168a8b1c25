// The tutorial's cut-out: fitting the hole to a target with padding, and which screen points fall
// in the hole (touches reach the game) or on the cover (touches are blocked).
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/effects/cutout_mask.h"

namespace hs {
namespace {

// Drives one CutoutMask through its public calls: FitTo sets the hole, ContainsPoint tells whether
// a point lies in it, and BlocksPoint adds whether the cover is shown. GoogleTest builds a new
// fixture for each test, so a padding, shape or hole set in one does not reach the next. The
// engine must stay declared above the mask, because the mask's initialiser creates its object
// through it.
class CutoutMaskTest : public ::testing::Test {
 protected:
  Engine engine;
  CutoutMask& mask = engine.CreateObject("tutorial cover").AddComponent<CutoutMask>();
};

TEST_F(CutoutMaskTest, FitsTheHoleToTheTargetWithPadding) {
  struct Case {
    const char* name;
    ScreenRect target;
    float padding;
    ScreenRect hole;
  };
  // Padding moves each side, so the size changes by twice its amount: with 5, x goes from 10 to 5
  // and the width from 100 to 110. With -60 both sizes would fall below zero (100 - 120 and 50 -
  // 120), so the hole collapses onto the target's centre, (10 + 50, 20 + 25).
  const Case cases[] = {
      {"as given", {10, 20, 100, 50}, 0, {10, 20, 100, 50}},
      {"padded on every side", {10, 20, 100, 50}, 5, {5, 15, 110, 60}},
      {"negative padding shrinks", {10, 20, 100, 50}, -10, {20, 30, 80, 30}},
      {"shrunk past nothing: no size, at the centre", {10, 20, 100, 50}, -60, {60, 45, 0, 0}},
      {"negative size counts from the other corner", {110, 70, -100, -50}, 0, {10, 20, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mask.FitTo(c.target, c.padding);
    EXPECT_EQ(mask.hole(), c.hole);
  }
  mask.padding = 8;
  mask.FitTo({0, 0, 10, 10});
  EXPECT_EQ(mask.hole(), (ScreenRect{-8, -8, 26, 26})) << "the default padding";
}

TEST_F(CutoutMaskTest, RectangularHoleContainsItsEdges) {
  // Relies on the default padding being zero; the far edges are then at x = 110 and y = 70.
  mask.FitTo({10, 20, 100, 50});
  struct Case {
    Vec2 point;
    bool inHole;
  };
  const Case cases[] = {
      {{60, 45}, true},     {{10, 20}, true},       {{110, 70}, true},     {{10, 70}, true},
      {{9.99f, 45}, false}, {{110.01f, 45}, false}, {{60, 19.99f}, false}, {{60, 70.01f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(mask.ContainsPoint(c.point), c.inHole);
    EXPECT_EQ(mask.BlocksPoint(c.point), !c.inHole);
  }
}

TEST_F(CutoutMaskTest, CircularHolePassesThroughTheTargetsCorners) {
  mask.shape = HoleShape::Circle;
  // The radius is half the diagonal, from half sides 30 and 40. The point (30, 90) is therefore in
  // the hole although it lies below the target.
  mask.FitTo({0, 0, 60, 80});  // centre (30, 40), radius 50
  EXPECT_EQ(mask.holeRadius(), 50);
  struct Case {
    Vec2 point;
    bool inHole;
  };
  const Case cases[] = {{{30, 40}, true}, {{0, 0}, true},        {{60, 80}, true},
                        {{30, 90}, true}, {{30, 90.01f}, false}, {{-20.01f, 40}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(mask.ContainsPoint(c.point), c.inHole);
  }
}

TEST_F(CutoutMaskTest, BlocksOnlyWhileShownAndEverywhereWithoutAHole) {
  EXPECT_FALSE(mask.ContainsPoint({0, 0}));
  EXPECT_TRUE(mask.BlocksPoint({0, 0}));
  mask.FitTo({0, 0, 10, 10});
  EXPECT_FALSE(mask.BlocksPoint({5, 5}));
  mask.gameObject().SetActive(false);
  // This point is outside the hole, so a cover on show would block it.
  EXPECT_FALSE(mask.BlocksPoint({500, 500})) << "a hidden cover blocks nothing";
  mask.gameObject().SetActive(true);
  mask.ClearHole();
  EXPECT_TRUE(mask.BlocksPoint({5, 5}));
}

}  // namespace
}  // namespace hs
