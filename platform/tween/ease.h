// ease.h: the named easing curves of the tween library.
//
// An ease maps the linear progress of a tween, 0 at its start and 1 at its end, to the fraction of
// the way from the start value to the end value. Every curve gives exactly 0 at 0 and 1 at 1; the
// back curves overshoot the range on the way. The polynomial curves are inline because every tween
// evaluates its ease on every update. Pure functions, no state; needs <cmath> only.
#pragma once

#include <cstdint>

namespace hs {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

namespace ease_detail {
// The curves with trigonometry or several pieces, out of line.
[[nodiscard]] float EvaluateCurve(Ease ease, float t) noexcept;
}  // namespace ease_detail

// The eased fraction for linear progress t in [0, 1].
[[nodiscard]] inline float Evaluate(Ease ease, float t) noexcept {
  // The ends are exact for every curve, whatever rounding the formulas have there.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    default: return ease_detail::EvaluateCurve(ease, t);
  }
}

}  // namespace hs
