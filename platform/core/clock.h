// clock.h: the engine's clocks and the display settings the front end honours.
//
// Real time is what the front end measured; scaled (game) time is real time times the global time
// scale. The time scale and the game time belong to the application, not to a scene: a scene load
// keeps both. Frame times are clamped after a stall, so that a frozen window or a hidden browser
// tab does not make the game jump ahead by seconds when it comes back.
#pragma once

#include <cstdint>
#include <functional>

namespace hs {

class Clock {
 public:
  // Longest real frame time the game advances by in one frame.
  static constexpr float kMaxFrameTime = 0.25f;

  // Starts a new frame that lasted `realDt` seconds of real time.
  void Advance(float realDt) noexcept {
    if (!(realDt >= 0)) realDt = 0;  // also catches NaN
    if (realDt > kMaxFrameTime) realDt = kMaxFrameTime;
    unscaledDeltaTime_ = realDt;
    deltaTime_ = realDt * timeScale_;
    unscaledTime_ += realDt;
    time_ += deltaTime_;
    ++frameCount_;
  }

  [[nodiscard]] float timeScale() const noexcept { return timeScale_; }
  // Negative or NaN scales are refused and read as 0 (the game pauses rather than runs backwards).
  void SetTimeScale(float scale) {
    timeScale_ = scale >= 0 ? scale : 0;
    if (onTimeScaleWrite) onTimeScaleWrite(timeScale_);
  }

  // Scaled duration of the current frame in seconds.
  [[nodiscard]] float deltaTime() const noexcept { return deltaTime_; }
  // Real duration of the current frame in seconds.
  [[nodiscard]] float unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
  // Scaled seconds since the application started; not reset by scene loads.
  [[nodiscard]] double time() const noexcept { return time_; }
  // Real seconds since the application started (sum of the clamped frame times).
  [[nodiscard]] double unscaledTime() const noexcept { return unscaledTime_; }
  // Frames started so far; the first frame is 1.
  [[nodiscard]] int64_t frameCount() const noexcept { return frameCount_; }

  // Settings the game writes and the front end reads.
  int targetFrameRate = -1;    // -1: the platform's default
  int vSyncCount = 1;          // 0: vertical sync off
  int sleepTimeout = -1;       // seconds before the screen may dim; -1: never dims

  // Called on every write of the time scale (the headless trace records them).
  std::function<void(float)> onTimeScaleWrite;

 private:
  float timeScale_ = 1.0f;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  int64_t frameCount_ = 0;
};

}  // namespace hs
