// Fast time by quick tapping (TapTapManager): the window of 0.4 s of game time between two counted
// taps, the 1.5 s of game time that fast time lasts after the last quick tap (a quick tap cancels
// the end an earlier one scheduled), and the taps and ends that a held game ignores.
#include <initializer_list>
#include <ostream>
#include <vector>

#include "game/hud/tap_tap_manager.h"
#include "game/hud/ui_manager.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;

class FastTimeTest : public GameFixture {
 protected:
  // The third level: past the tutorial, which holds fast time off.
  void SetUp() override {
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    taps = TapTapManager::Instance(engine);
    ui = UIManager::Instance(engine);
  }
  // A tap on the field `frames` frames (of 1/60 s real time) after the previous one; the pointer
  // comes up on the next frame. Gives the game time of the frame the tap was counted in.
  double TapAfter(int frames) {
    Step(frames - 1);
    engine.input().QueuePointerDown({540, 700});
    Step();
    engine.input().QueuePointerUp({540, 700});
    return engine.clock().time();
  }
  [[nodiscard]] float Scale() { return engine.clock().timeScale(); }
  // Steps until fast time ends; gives the game time of the frame it ended in (or -1).
  double StepUntilNormal() {
    for (int i = 0; i < 600; ++i) {
      Step();
      if (Scale() != TapTapManager::kFastScale) return engine.clock().time();
    }
    return -1;
  }

  TapTapManager* taps = nullptr;
  UIManager* ui = nullptr;
};

// Each tap is compared with the counted tap before it, in game time: below 0.4 s it is quick and
// (re)starts fast time, else fast time goes off at once. At 1.55 a gap of real time counts 1.55
// times as much game time.
struct TapRhythmCase {
  const char* what;
  std::vector<int> gaps;       // frames between taps; the first counts from the level's load
  std::vector<float> scales;   // the time scale after each tap
};
void PrintTo(const TapRhythmCase& c, std::ostream* os) { *os << c.what; }

class TapRhythm : public FastTimeTest, public ::testing::WithParamInterface<TapRhythmCase> {};

TEST_P(TapRhythm, TheGapInGameTimeDecides) {
  const TapRhythmCase& c = GetParam();
  ASSERT_EQ(c.gaps.size(), c.scales.size());
  for (size_t i = 0; i < c.gaps.size(); ++i) {
    TapAfter(c.gaps[i]);
    EXPECT_EQ(Scale(), c.scales[i]) << c.what << ", tap " << i + 1;
    EXPECT_EQ(taps->IsTimeFast, c.scales[i] == TapTapManager::kFastScale) << c.what << ", tap " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, TapRhythm,
    ::testing::Values(
        TapRhythmCase{"the first tap of an attempt is compared with 0: slow", {60}, {1}},
        TapRhythmCase{"0.38 s after a counted tap: quick", {60, 23}, {1, 1.55f}},
        TapRhythmCase{"0.42 s after: slow", {60, 25}, {1, 1}},
        TapRhythmCase{"in fast time 0.25 s of real time is 0.39 s of game time: stays on", {60, 12, 15}, {1, 1.55f, 1.55f}},
        TapRhythmCase{"in fast time 0.3 s of real time is 0.47 s of game time: off at once", {60, 12, 18}, {1, 1.55f, 1}},
        TapRhythmCase{"taps 0.3 s of real time apart alternate", {60, 18, 18, 18}, {1, 1.55f, 1, 1.55f}}));

// Fast time ends 1.5 s of game time after the last quick tap, not after the first: each quick tap
// cancels the end the one before it scheduled.
struct HoldCase {
  const char* what;
  std::vector<int> gaps;
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.what; }

class FastHold : public FastTimeTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(FastHold, EndsOneAndAHalfSecondsOfGameTimeAfterTheLastQuickTap) {
  const HoldCase& c = GetParam();
  double last = 0;
  for (int gap : c.gaps) last = TapAfter(gap);
  ASSERT_EQ(Scale(), TapTapManager::kFastScale) << c.what;
  const double ended = StepUntilNormal();
  // To a frame (1/60 s of real time, 1.55/60 s of game time): the delay counts the frame of the tap.
  // A quick tap comes 12 frames after the one before, so ending after an earlier tap is far outside.
  const double frame = TapTapManager::kFastScale / 60.0;
  EXPECT_NEAR(ended - last, TapTapManager::kFastHold, frame + 1e-4) << c.what;
  EXPECT_EQ(Scale(), 1.0f) << c.what;
  EXPECT_FALSE(taps->IsTimeFast) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Holds, FastHold,
                         ::testing::Values(HoldCase{"a quick pair", {60, 12}},
                                           HoldCase{"a third quick tap", {60, 12, 12}},
                                           HoldCase{"five quick taps", {60, 12, 12, 12, 12}}));

// While the game is held (a tutorial step, the skill cards) taps are not counted at all: the next
// tap afterwards is measured from the last counted one.
TEST_F(FastTimeTest, TapsWhileTheGameIsHeldAreNotCounted) {
  TapAfter(60);
  ui->isGameStop = true;
  TapAfter(30);  // 0.5 s after the counted tap: ignored, nothing changes
  TapAfter(6);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(taps->IsTimeFast);
  ui->isGameStop = false;
  TapAfter(6);  // 0.1 s after an ignored tap, but 0.7 s after the counted one: slow
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(taps->IsTimeFast);
  TapAfter(12);  // 0.2 s after that counted tap: quick
  EXPECT_EQ(Scale(), TapTapManager::kFastScale);
}

// The end of fast time that comes while the game is held changes nothing: the dial keeps showing fast
// time and the time scale keeps the value it has, until the next counted tap.
TEST_F(FastTimeTest, AnEndOfFastTimeWhileTheGameIsHeldChangesNothing) {
  TapAfter(60);
  TapAfter(12);
  ui->isGameStop = true;
  StepSeconds(2);  // more than 1.5 s of game time at 1.55
  EXPECT_EQ(Scale(), TapTapManager::kFastScale);
  EXPECT_TRUE(taps->IsTimeFast);
  ui->isGameStop = false;
  TapAfter(60);  // a slow tap: off at once
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(taps->IsTimeFast);
}

}  // namespace
}  // namespace hs::game
