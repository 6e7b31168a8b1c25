// ease.cpp: the easing curves that need trigonometry or several pieces (sine, back, bounce).
#include "platform/tween/ease.h"

#include <cmath>

namespace hs::ease_detail {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
// The overshoot of the back curves: about 10% past the end value.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) noexcept {
  // Four parabolic hops of falling height; 7.5625 = 2.75^2 makes the first reach 1 at t = 1/2.75.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InOutBack(float t) noexcept {
  const float u = 2 * t;
  if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
  const float v = u - 2;
  return 0.5f * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2);
}

}  // namespace

float EvaluateCurve(Ease ease, float t) noexcept {
  switch (ease) {
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(kPiF * t));
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: return 1 + (t - 1) * (t - 1) * ((kBack + 1) * (t - 1) + kBack);
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
    default: return t;  // the inline curves never come here
  }
}

}  // namespace hs::ease_detail
