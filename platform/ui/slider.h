// slider.h: a UI bar showing a value between a minimum and a maximum (the wall's health, the
// experience bar).
//
// The value is always kept inside the range: writing the value, the minimum or the maximum clamps
// it again. The slider shows the value through its fill rectangle: along the slider's direction the
// fill's anchors span the fraction of the parent that the value has reached (the other axis keeps
// the anchors it has), so with the fill's size delta at 0 the bar is exactly as full as the value.
// The slider is a display: it takes no taps.
#pragma once

#include <cstdint>

#include "platform/core/object.h"

namespace hs {

class RectTransform;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
 public:
  [[nodiscard]] float value() const noexcept { return value_; }
  // Clamped into the range; NaN reads as the minimum.
  void SetValue(float value) noexcept;
  [[nodiscard]] float minValue() const noexcept { return min_; }
  void SetMinValue(float min) noexcept;
  [[nodiscard]] float maxValue() const noexcept { return max_; }
  void SetMaxValue(float max) noexcept;
  // The value as a fraction of the range, 0..1; 0 for an empty range.
  [[nodiscard]] float normalizedValue() const noexcept;
  void SetNormalizedValue(float fraction) noexcept { SetValue(Lerp(min_, max_, Clamp01(fraction))); }

  [[nodiscard]] SliderDirection direction() const noexcept { return direction_; }
  void SetDirection(SliderDirection direction) noexcept;
  // The rectangle that shows the value; usually a child of the bar's background with an Image.
  [[nodiscard]] RectTransform* fillRect() const noexcept { return fillRect_.Get(); }
  void SetFillRect(RectTransform* fill) noexcept;

 private:
  void UpdateFill() noexcept;

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect_;
};

}  // namespace hs
