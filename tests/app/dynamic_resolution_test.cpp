// The render scale follows the frame times: down a step when a window of frames runs long, up
// again only after several fast windows, never back to a scale that was just too slow, and never
// outside its bounds. Times are fed as a front end would, one frame at a time.
#include "app/common/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hs::frontend {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

// Feeds `frames` frames of `ms` each; gives the last scale.
float Feed(DynamicResolution& d, double ms, int frames) {
  float s = d.scale();
  for (int i = 0; i < frames; ++i) s = d.OnFrame(ms);
  return s;
}

constexpr int kWindow = static_cast<int>(DynamicResolution::kWindow);

TEST(DynamicResolution, HoldsFullScaleWhileFramesFitTheBudget) {
  DynamicResolution d;
  EXPECT_FLOAT_EQ(Feed(d, kBudget, 20 * kWindow), 1.0f);
}

TEST(DynamicResolution, StepsDownOncePerSlowWindowToItsFloor) {
  DynamicResolution d;  // 1.0 down to 0.5 in steps of 0.1
  EXPECT_FLOAT_EQ(Feed(d, 40, kWindow - 1), 1.0f) << "judged only when a window is full";
  EXPECT_NEAR(Feed(d, 40, 1), 0.9f, 1e-4f);
  EXPECT_NEAR(Feed(d, 40, kWindow), 0.8f, 1e-4f);
  EXPECT_NEAR(Feed(d, 40, 20 * kWindow), 0.5f, 1e-4f) << "never below the floor";
}

TEST(DynamicResolution, OneStallInAWindowChangesNothing) {
  DynamicResolution d;
  // A window of fast frames with a few 200 ms stalls: the median is fast.
  for (int w = 0; w < 5; ++w) {
    Feed(d, 200, 3);
    Feed(d, kBudget * 0.9, kWindow - 3);
  }
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

TEST(DynamicResolution, RisesOnlyAfterSeveralFastWindowsAndNotBackToATooSlowScale) {
  DynamicResolutionSettings s;
  s.ceilingSeconds = 5;
  DynamicResolution d(s);
  Feed(d, 40, 2 * kWindow);  // 1.0 -> 0.9 -> 0.8; 0.9 was too slow
  ASSERT_NEAR(d.scale(), 0.8f, 1e-4f);
  // Fast at 0.8, but 0.9 was slow moments ago: held at 0.8 while the memory lasts (5 s).
  EXPECT_NEAR(Feed(d, kBudget, 4 * kWindow), 0.8f, 1e-4f);
  // Once it has passed, the raise comes after raiseAfter fast windows, one step at a time.
  Feed(d, kBudget, 10 * kWindow);
  EXPECT_GE(d.scale(), 0.9f - 1e-4f);
  EXPECT_NEAR(Feed(d, kBudget, 40 * kWindow), 1.0f, 1e-4f) << "never above the ceiling of 1";
}

TEST(DynamicResolution, FramesBetweenFastAndSlowHoldTheScale) {
  DynamicResolution d;
  Feed(d, 40, kWindow);
  const float held = d.scale();
  // 1.1 x the budget: neither fast enough to raise nor slow enough to lower.
  EXPECT_FLOAT_EQ(Feed(d, kBudget * 1.1, 40 * kWindow), held);
}

TEST(DynamicResolution, IgnoresTimesThatAreNotTimes) {
  DynamicResolution d;
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), -5.0, std::numeric_limits<double>::infinity()})
    Feed(d, bad, 3 * kWindow);
  EXPECT_FLOAT_EQ(d.scale(), 1.0f);
}

TEST(DynamicResolution, KeepsBoundsGivenOutOfOrder) {
  DynamicResolutionSettings s;
  s.minScale = 0.8f;
  s.maxScale = 0.6f;  // below the floor: the floor wins
  DynamicResolution d(s);
  EXPECT_FLOAT_EQ(d.scale(), 0.8f);
  EXPECT_FLOAT_EQ(Feed(d, 100, 10 * kWindow), 0.8f);
}

}  // namespace
}  // namespace hs::frontend
