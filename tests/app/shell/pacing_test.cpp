// The browser's frame pacing and wake lock rules, as pure functions of time and state.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/frame_pacer.h"
#include "app/shell/wake_policy.h"

namespace hs::shell {
namespace {

struct Screen {
  double hz;
  double jitter;    // each refresh comes up to this many seconds early or late
  double minRate;   // frames a second the pacer must make at least
  double maxRate;   // and at most
};

class PacerOnScreens : public ::testing::TestWithParam<Screen> {};

// Ten seconds of refreshes on a screen; the pacer keeps the game at 60 frames a second or below.
TEST_P(PacerOnScreens, KeepsTheGameRate) {
  const Screen s = GetParam();
  FramePacer pacer(60);
  int frames = 0, refreshes = 0;
  double longestGap = 0, last = 0;
  for (double t = 0; t < 10; t += 1 / s.hz, ++refreshes) {
    const double at = t + s.jitter * std::sin(refreshes * 1.7);  // deterministic wobble
    if (pacer.Due(at)) {
      if (frames > 0) longestGap = std::max(longestGap, at - last);
      last = at;
      ++frames;
    }
  }
  EXPECT_GE(frames / 10.0, s.minRate) << s.hz << " Hz";
  EXPECT_LE(frames / 10.0, s.maxRate) << s.hz << " Hz";
  // No frame is held back longer than one frame of the game plus one refresh.
  EXPECT_LT(longestGap, 1.0 / 60 + 1.0 / s.hz + 2 * s.jitter + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, PacerOnScreens,
                         ::testing::Values(Screen{60, 0.001, 59.9, 60.1},   // a 60 Hz screen that jitters loses no frame
                                           Screen{75, 0.0005, 37.4, 60.1}, Screen{90, 0.0005, 44.9, 60.1},
                                           Screen{120, 0.0005, 59.5, 60.1}, Screen{144, 0.0005, 57.5, 60.1},
                                           Screen{240, 0.0003, 59.5, 60.1}, Screen{30, 0, 29.9, 30.1}));

TEST(FramePacer, AfterAStallStartsAfreshAndWithoutARateMakesEveryFrame) {
  FramePacer pacer(60);
  EXPECT_TRUE(pacer.Due(0));
  EXPECT_TRUE(pacer.Due(5.0));  // a hidden tab came back
  EXPECT_FALSE(pacer.Due(5.0 + 1.0 / 120));
  EXPECT_TRUE(pacer.Due(5.0 + 2.0 / 120));
  FramePacer free(0);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(free.Due(i * 0.001));
}

TEST(WakePolicy, HoldsTheScreenOnlyWhilePlayedAndTouched) {
  struct Case {
    WakeInputs in;
    bool awake;
  };
  const Case cases[] = {
      {{true, false, true, 10, 1800}, true},     // in play, touched lately
      {{false, false, true, 10, 1800}, false},   // the menu
      {{true, true, true, 10, 1800}, false},     // paused
      {{true, false, false, 10, 1800}, false},   // hidden
      {{true, false, true, 1800, 1800}, false},  // no touch for the whole time-out
      {{true, false, true, 1e6, -1}, true},      // the game asks that the screen never dims
  };
  for (const Case& c : cases) EXPECT_EQ(WantScreenAwake(c.in), c.awake) << c.in.playing << c.in.paused << c.in.visible << " " << c.in.secondsSinceInput;
}

}  // namespace
}  // namespace hs::shell
