// The clocks through the frame function: a frame time is clamped after a stall (and never runs
// backwards), scaled time is real time times the scale, and waits count the clamped time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"

namespace hs {
namespace {

struct FrameCase {
  const char* what;
  float realDt;
  float expected;  // the real time the frame advances by
};

class FrameTime : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTime, IsWhatTheFrontEndMeasuredUpToAQuarterSecond) {
  Engine engine;
  engine.clock().SetTimeScale(2);
  engine.Step(GetParam().realDt);
  const Clock& c = engine.clock();
  EXPECT_EQ(c.unscaledDeltaTime(), GetParam().expected);
  EXPECT_EQ(c.deltaTime(), GetParam().expected * 2);
  EXPECT_EQ(c.unscaledTime(), static_cast<double>(GetParam().expected));
  EXPECT_EQ(c.time(), static_cast<double>(GetParam().expected * 2));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameTime,
    ::testing::Values(FrameCase{"AFrameAt60Hz", 1.0f / 60, 1.0f / 60}, FrameCase{"ExactlyTheBound", 0.25f, 0.25f},
                      FrameCase{"JustOverTheBound", 0.2501f, Clock::kMaxFrameTime},
                      FrameCase{"AStallOfFiveSeconds", 5.0f, Clock::kMaxFrameTime},
                      FrameCase{"Infinity", std::numeric_limits<float>::infinity(), Clock::kMaxFrameTime},
                      FrameCase{"Zero", 0.0f, 0.0f}, FrameCase{"Negative", -0.1f, 0.0f},
                      FrameCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f}),
    [](const auto& c) { return std::string(c.param.what); });

// A hidden window or tab comes back after ten seconds: the game goes on by a quarter second per
// frame, so a one-second wait still takes four frames, not one.
class Waiter : public Component {
 public:
  int frames = 0;
  bool done = false;
  void OnStart() override {
    StartRoutine([this, first = true]() mutable {
      if (!first) {
        done = true;
        return Wait::Done();
      }
      first = false;
      return Wait::RealSeconds(1);
    });
  }
  void Update() override {
    if (!done) ++frames;
  }
};

TEST(Clock, AStallDoesNotJumpWaitsAhead) {
  Engine engine;
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  engine.Step(0);  // starts the routine
  for (int i = 0; i < 3; ++i) engine.Step(10);
  EXPECT_FALSE(w.done);
  engine.Step(10);
  EXPECT_TRUE(w.done);
  EXPECT_DOUBLE_EQ(engine.clock().unscaledTime(), 1.0);
}

}  // namespace
}  // namespace hs
