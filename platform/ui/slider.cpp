// slider.cpp: keeping the slider's value in range and its fill rectangle's anchors in step.
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace hs {

void Slider::SetValue(float value) noexcept {
  if (value != value) value = min_;  // NaN
  value_ = Clamp(value, std::min(min_, max_), std::max(min_, max_));
  UpdateFill();
}

void Slider::SetMinValue(float min) noexcept {
  min_ = min;
  SetValue(value_);
}

void Slider::SetMaxValue(float max) noexcept {
  max_ = max;
  SetValue(value_);
}

float Slider::normalizedValue() const noexcept {
  return max_ == min_ ? 0 : Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetDirection(SliderDirection direction) noexcept {
  direction_ = direction;
  UpdateFill();
}

void Slider::SetFillRect(RectTransform* fill) noexcept {
  fillRect_ = fill;
  UpdateFill();
}

void Slider::UpdateFill() noexcept {
  RectTransform* fill = fillRect_.Get();
  if (!fill) return;
  const float n = normalizedValue();
  Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
  // UI y grows downwards, so "bottom to top" grows from anchor y 1 towards 0.
  switch (direction_) {
    case SliderDirection::LeftToRight: lo.x = 0; hi.x = n; break;
    case SliderDirection::RightToLeft: lo.x = 1 - n; hi.x = 1; break;
    case SliderDirection::BottomToTop: lo.y = 1 - n; hi.y = 1; break;
    case SliderDirection::TopToBottom: lo.y = 0; hi.y = n; break;
  }
  fill->SetAnchors(lo, hi);
}

}  // namespace hs
