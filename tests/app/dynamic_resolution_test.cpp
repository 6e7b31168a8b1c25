// The render scale follows the frame times: down a step when a window of frames runs long, up
// again only after several fast windows, never back to a scale that was just too slow, a drop
// undone when it did not make the frames faster, and never outside its bounds. Times are fed as a
// front end would, one frame at a time.
#include "app/common/dynamic_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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

// A device whose frame takes `cpuMs` whatever the scale, plus `fillMs` at full scale for the pixels
// (their number goes with the square of the scale).
struct Device {
  double cpuMs, fillMs;
  [[nodiscard]] double FrameMs(float scale) const { return cpuMs + fillMs * scale * scale; }
};

// Feeds `frames` frames drawn by the device at the scale of the moment; gives the last scale.
float Feed(DynamicResolution& d, const Device& device, int frames) {
  float s = d.scale();
  for (int i = 0; i < frames; ++i) s = d.OnFrame(device.FrameMs(s));
  return s;
}

TEST(DynamicResolution, HoldsFullScaleWhileFramesFitTheBudget) {
  DynamicResolution d;
  EXPECT_FLOAT_EQ(Feed(d, kBudget, 20 * kWindow), 1.0f);
}

TEST(DynamicResolution, StepsDownOncePerSlowWindowToItsFloor) {
  DynamicResolution d;  // 1.0 down to 0.5 in steps of 0.1
  const Device heavy{10, 60};  // 70 ms at full scale, 25 ms at 0.5: too slow at every scale
  EXPECT_FLOAT_EQ(Feed(d, heavy, kWindow - 1), 1.0f) << "judged only when a window is full";
  EXPECT_NEAR(Feed(d, heavy, 1), 0.9f, 1e-4f);
  EXPECT_NEAR(Feed(d, heavy, kWindow), 0.8f, 1e-4f);
  EXPECT_NEAR(Feed(d, heavy, 20 * kWindow), 0.5f, 1e-4f) << "never below the floor";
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
  Feed(d, Device{0, 26}, 2 * kWindow);  // 1.0 (26 ms) -> 0.9 (21 ms) -> 0.8; 0.9 was too slow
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

// Where the scale settles on devices that spend their frame differently, 6 s after the start.
TEST(DynamicResolution, LowersOnlyWhereFewerPixelsMakeFramesFaster) {
  struct Case {
    const char* device;
    Device d;
    float settled;
  };
  const Case cases[] = {
      {"bound by its CPU: no drop helps", {40, 0}, 1.0f},
      {"bound by its pixels: 1.0 (40 ms) down to 0.7 (19.6 ms, within 20)", {0, 40}, 0.7f},
      {"half and half: 24 ms, 21.7 at 0.9, 19.7 at 0.8", {12, 12}, 0.8f},
      {"pixels a small share: 0.9 saves under 3 %", {18, 3}, 1.0f},
  };
  for (const Case& c : cases) {
    DynamicResolution d;
    float s = d.scale();
    for (double t = 0; t < 6000; t += c.d.FrameMs(s)) s = d.OnFrame(c.d.FrameMs(s));
    EXPECT_NEAR(s, c.settled, 1e-4f) << c.device;
  }
}

TEST(DynamicResolution, AnUndoneDropIsTriedAgainOnlyAfterTheFloorTime) {
  DynamicResolutionSettings settings;
  settings.floorSeconds = 5;
  DynamicResolution d(settings);
  const Device cpuBound{40, 0};
  // Every change of scale over 15 s of frames, in order.
  std::vector<float> changes;
  double sinceUndo = -1, firstRetry = -1;
  float s = d.scale();
  for (double t = 0; t < 15000; t += cpuBound.FrameMs(s)) {
    const float next = d.OnFrame(cpuBound.FrameMs(s));
    if (next != s) {
      changes.push_back(next);
      if (changes.size() == 2) sinceUndo = t;
      if (changes.size() == 3) firstRetry = t - sinceUndo;
    }
    s = next;
  }
  ASSERT_GE(changes.size(), 4u);
  EXPECT_NEAR(changes[0], 0.9f, 1e-4f);
  EXPECT_NEAR(changes[1], 1.0f, 1e-4f) << "the drop did not help: undone";
  EXPECT_NEAR(changes[2], 0.9f, 1e-4f) << "tried again once the floor time is over";
  EXPECT_NEAR(changes[3], 1.0f, 1e-4f);
  EXPECT_GE(firstRetry, 5000.0) << "not before the floor time";
  EXPECT_LT(firstRetry, 5000.0 + 2 * kWindow * 40.0) << "nor long after it";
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
