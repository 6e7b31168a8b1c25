// Layout: where anchors, pivots, offsets, parents, scale and turns put an element on the screen,
// at the reference screen and at others, with the canvas scaling to match width or height.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace hs::test {
namespace {

struct LayoutCase {
  const char* what;
  int screenW, screenH;
  float match;  // 0 width, 1 height
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // screen pixels
};

class Layout : public UIFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, ScreenRectFollowsAnchorsPivotAndScreen) {
  const LayoutCase& c = GetParam();
  engine.input().SetScreenSize(c.screenW, c.screenH);
  hud.SetMatchWidthOrHeight(c.match);
  RectTransform& rt = CreateUIObject(engine, "element", &hud.transform());
  rt.SetAnchors(c.anchorMin, c.anchorMax);
  rt.SetPivot(c.pivot);
  rt.SetAnchoredPosition(c.anchoredPosition);
  rt.SetSizeDelta(c.sizeDelta);
  EXPECT_TRUE(RectNear(rt.ScreenRect(), c.expected)) << c.what;
}

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomRight{1, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"centred, reference screen", 1080, 1920, 0, kCentre, kCentre, kCentre, {0, 0}, {200, 100},
                   {440, 910, 200, 100}},
        LayoutCase{"centred, half-size screen", 540, 960, 0, kCentre, kCentre, kCentre, {0, 0}, {200, 100},
                   {220, 455, 100, 50}},
        LayoutCase{"bottom-right corner, reference", 1080, 1920, 0, kBottomRight, kBottomRight, kBottomRight,
                   {-20, -40}, {300, 120}, {760, 1760, 300, 120}},
        LayoutCase{"bottom-right corner, half size", 540, 960, 0, kBottomRight, kBottomRight, kBottomRight,
                   {-20, -40}, {300, 120}, {380, 880, 150, 60}},
        LayoutCase{"stretched along the top, reference", 1080, 1920, 0, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50},
                   {-100, 80}, {50, 50, 980, 80}},
        LayoutCase{"stretched along the top, half size", 540, 960, 0, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50},
                   {-100, 80}, {25, 25, 490, 40}},
        // A taller phone matching width keeps the scale at 1: the bottom bar stays at the bottom.
        LayoutCase{"bottom bar, tall phone, match width", 1080, 2340, 0, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                   {0, -40}, {200, 100}, {440, 2200, 200, 100}},
        // Matching height on the same phone scales by 2340 / 1920.
        LayoutCase{"centred, tall phone, match height", 1080, 2340, 1, kCentre, kCentre, kCentre, {0, 0},
                   {200, 100}, {418.125f, 1109.0625f, 243.75f, 121.875f}},
        // Twice as wide and half as tall as the reference: the log blend at 0.5 gives a scale of 1.
        LayoutCase{"centred, wide screen, match half", 2160, 960, 0.5f, kCentre, kCentre, kCentre, {0, 0},
                   {200, 100}, {980, 430, 200, 100}}));

TEST_F(UIFixture, ChildLaysOutInsideItsParentAndFollowsTheScreenSize) {
  RectTransform& panel = Box("panel", hud.transform(), {100, 200, 400, 300});
  RectTransform& child = CreateUIObject(engine, "child", &panel.transform());
  child.SetAnchors({0.5f, 0}, {1, 1});  // the right half of the panel, inset by 10 on each side
  child.SetSizeDelta({-20, -20});
  EXPECT_TRUE(RectNear(child.ScreenRect(), {310, 210, 180, 280}));
  EXPECT_TRUE(RectNear(child.rect(), {-90, -140, 180, 280}));

  engine.input().SetScreenSize(540, 960);
  EXPECT_TRUE(RectNear(child.ScreenRect(), {155, 105, 90, 140}));
}

TEST_F(UIFixture, ObjectWithoutRectTransformBetweenIsSkipped) {
  RectTransform& panel = Box("panel", hud.transform(), {100, 200, 400, 300});
  GameObject& plain = engine.CreateObject("plain", &panel.transform());
  RectTransform& child = Box("child", plain.transform(), {10, 20, 30, 40});
  EXPECT_TRUE(RectNear(child.ScreenRect(), {110, 220, 30, 40}));
}

TEST_F(UIFixture, ScaleAndTurnApplyAboutThePivot) {
  RectTransform& rt = CreateUIObject(engine, "dial", &hud.transform());
  rt.SetSizeDelta({200, 100});  // centred on the screen, pivot in the middle
  rt.transform().SetLocalScale({2, 0.5f, 1});
  EXPECT_TRUE(RectNear(rt.ScreenRect(), {340, 935, 400, 50}));

  // A positive turn about z is counter-clockwise on screen: the top-left corner swings down-left.
  rt.transform().SetLocalScale({1, 1, 1});
  rt.transform().SetLocalEulerAngles({0, 0, 90});
  const std::array<Vec2, 4> corners = rt.ScreenCorners();
  EXPECT_NEAR(corners[0].x, 490, 1e-3f);
  EXPECT_NEAR(corners[0].y, 1060, 1e-3f);
  EXPECT_TRUE(RectNear(rt.ScreenRect(), {490, 860, 100, 200}));
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 1040}));   // inside only once turned
  EXPECT_FALSE(rt.ContainsScreenPoint({620, 960}));  // inside only before the turn

  rt.transform().SetLocalScale({0, 0, 0});  // shrunk away: covers nothing
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 960}));
}

TEST_F(UIFixture, SetScreenPositionPutsThePivotOnTheScreenPoint) {
  engine.input().SetScreenSize(540, 960);  // canvas scale 0.5
  RectTransform& panel = Box("panel", hud.transform(), {100, 200, 400, 300});
  panel.transform().SetLocalScale({2, 2, 1});
  RectTransform& marker = Box("marker", panel.transform(), {0, 0, 40, 40});
  marker.SetPivot({0.5f, 0.5f});

  marker.SetScreenPosition({300, 700});
  const Vec2 at = marker.ScreenPosition();
  EXPECT_NEAR(at.x, 300, 1e-3f);
  EXPECT_NEAR(at.y, 700, 1e-3f);
  // Screen (300, 700) is canvas (600, 1400); from the panel's corner at (100, 200) with the panel
  // doubled, that is (250, 600) in the panel's units.
  EXPECT_NEAR(marker.anchoredPosition().x, 250, 1e-3f);
  EXPECT_NEAR(marker.anchoredPosition().y, 600, 1e-3f);
}

TEST_F(UIFixture, CanvasObjectCoversTheScreenWhateverItsRectSays) {
  RectTransform& own = hud.gameObject().AddComponent<RectTransform>();
  own.SetSizeDelta({10, 10});
  engine.input().SetScreenSize(720, 1280);
  EXPECT_TRUE(RectNear(own.ScreenRect(), {0, 0, 720, 1280}));
  EXPECT_EQ(own.canvas(), &hud);
}

}  // namespace
}  // namespace hs::test
