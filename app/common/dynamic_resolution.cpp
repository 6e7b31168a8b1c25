// dynamic_resolution.cpp: the render scale from a window of frame times.
#include "app/common/dynamic_resolution.h"

#include <algorithm>
#include <cmath>

namespace hs::frontend {

DynamicResolution::DynamicResolution(DynamicResolutionSettings settings) noexcept
    : settings_(settings), scale_(settings.maxScale), ceiling_(settings.maxScale + 1), floor_(0) {
  settings_.minScale = std::clamp(settings_.minScale, 0.05f, 1.0f);
  settings_.maxScale = std::clamp(settings_.maxScale, settings_.minScale, 1.0f);
  settings_.step = std::max(settings_.step, 0.01f);
  scale_ = settings_.maxScale;
  ceiling_ = settings_.maxScale + 1;
  floor_ = settings_.minScale - 1;
}

double DynamicResolution::WindowMedian() const noexcept {
  std::array<double, kWindow> sorted = window_;
  auto mid = sorted.begin() + static_cast<std::ptrdiff_t>(kWindow / 2);
  std::nth_element(sorted.begin(), mid, sorted.end());
  return *mid;
}

void DynamicResolution::Change(float to) noexcept {
  scale_ = std::clamp(to, settings_.minScale, settings_.maxScale);
  filled_ = 0;
  fastWindows_ = 0;
}

void DynamicResolution::Lower(double median) noexcept {
  ceiling_ = scale_;
  sinceCeilingMs_ = 0;
  dropJudged_ = false;
  dropFrom_ = scale_;
  dropMedian_ = median;
  Change(scale_ - settings_.step);
}

bool DynamicResolution::UndoDropThatDidNotHelp(double median) noexcept {
  if (dropJudged_) return false;
  dropJudged_ = true;
  if (median < dropMedian_ * settings_.helpedBelow) return false;
  // Back to where it was, which is no longer "too slow to return to": it is the best there is.
  Change(dropFrom_);
  floor_ = dropFrom_;
  sinceFloorMs_ = 0;
  ceiling_ = settings_.maxScale + 1;
  return true;
}

float DynamicResolution::OnFrame(double frameMs) noexcept {
  if (!std::isfinite(frameMs) || frameMs < 0) return scale_;  // a clock glitch says nothing
  sinceCeilingMs_ += frameMs;
  sinceFloorMs_ += frameMs;
  if (sinceCeilingMs_ > settings_.ceilingSeconds * 1000.0) ceiling_ = settings_.maxScale + 1;
  if (sinceFloorMs_ > settings_.floorSeconds * 1000.0) floor_ = settings_.minScale - 1;
  window_[filled_++] = frameMs;
  if (filled_ < kWindow) return scale_;
  filled_ = 0;

  const double median = WindowMedian();
  if (UndoDropThatDidNotHelp(median)) return scale_;
  if (median > settings_.budgetMs * settings_.lowerAbove) {
    if (scale_ > settings_.minScale && scale_ > floor_ + 1e-4f) Lower(median);
    fastWindows_ = 0;
    return scale_;
  }
  if (median <= settings_.budgetMs * settings_.raiseBelow) {
    const float up = std::min(scale_ + settings_.step, settings_.maxScale);
    if (up > scale_ && up < ceiling_ - 1e-4f && ++fastWindows_ >= settings_.raiseAfter) Change(up);
  } else {
    fastWindows_ = 0;
  }
  return scale_;
}

}  // namespace hs::frontend
