// dynamic_resolution.h: the render scale a front end draws the scene at, from its frame times.
//
// Both front ends feed it every frame's duration (the time from one frame's start to the next's,
// so that a frame held up anywhere counts) and set the renderer's scale to what it gives. It looks
// at the median of a window of frames, so one slow frame (a stall, a garbage collection in the
// browser) changes nothing:
//   - frames slower than the budget by more than `lowerAbove`: the scale drops one step;
//   - frames within the budget for `raiseAfter` windows in a row: the scale rises one step, but not
//     back to a scale that was too slow in the last `ceilingSeconds` (no see-sawing between two
//     scales when the budget sits between them);
//   - a drop that did not make the frames faster (the first window after it is not below
//     `helpedBelow` of the window that asked for it) is undone, and the scale is not lowered below
//     that one again for `floorSeconds`: where the pixels are not what takes the time (a device
//     bound by its CPU), fewer of them would only blur the picture.
// After every change the window starts afresh, so a change is judged by frames drawn at the new
// scale. The scale never goes below `minScale` nor above `maxScale`.
//
// Plain arithmetic on the times it is given: no clock, no GL; tested headless.
#pragma once

#include <array>
#include <cstddef>

namespace hs::frontend {

struct DynamicResolutionSettings {
  double budgetMs = 1000.0 / 60.0;  // one frame at 60 Hz
  float minScale = 0.5f;
  float maxScale = 1.0f;
  float step = 0.1f;
  double lowerAbove = 1.2;       // of the budget
  double raiseBelow = 1.05;      // of the budget: frames at the display's rate count as fast
  int raiseAfter = 3;            // windows within the budget before a raise
  double ceilingSeconds = 8.0;   // how long a scale found too slow stays out of reach
  double helpedBelow = 0.97;     // of the frame time before a drop: a drop that leaves more is undone
  double floorSeconds = 8.0;     // how long an undone drop keeps the scale from being lowered
};

class DynamicResolution {
 public:
  static constexpr size_t kWindow = 30;  // frames judged together: half a second at 60 Hz

  explicit DynamicResolution(DynamicResolutionSettings settings = {}) noexcept;

  // Takes one frame's duration in milliseconds and gives the scale to draw the next frames at.
  float OnFrame(double frameMs) noexcept;
  [[nodiscard]] float scale() const noexcept { return scale_; }
  [[nodiscard]] const DynamicResolutionSettings& settings() const noexcept { return settings_; }

 private:
  void Change(float to) noexcept;
  void Lower(double median) noexcept;
  // Undoes the last drop when the window drawn after it was not faster; true when it did.
  [[nodiscard]] bool UndoDropThatDidNotHelp(double median) noexcept;
  [[nodiscard]] double WindowMedian() const noexcept;

  DynamicResolutionSettings settings_;
  std::array<double, kWindow> window_{};
  size_t filled_ = 0;
  int fastWindows_ = 0;
  float scale_;
  float ceiling_;               // the lowest scale found too slow lately, or above maxScale
  double sinceCeilingMs_ = 0;   // time since the ceiling was set
  float floor_;                 // the scale an undone drop came back to lately, or below minScale
  double sinceFloorMs_ = 0;     // time since the floor was set
  // The drop that the next window judges: the scale it came from and the median that asked for it.
  bool dropJudged_ = true;
  float dropFrom_ = 1;
  double dropMedian_ = 0;
};

}  // namespace hs::frontend
