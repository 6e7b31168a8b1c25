// colour_vision.h: how far apart two colours look, to a viewer with normal colour vision and to
// one with protanopia or deuteranopia.
//
// Colours are the game's channel values, which the renderer shows as they are: sRGB-encoded. A
// deficiency is simulated on linear RGB with the matrices of Machado, Oliveira and Fernandes (2009,
// "A physiologically-based model for simulation of color vision deficiency", severity 1.0: the
// missing cone, not a weak one), the result clamped to the screen's gamut; both colours are then
// taken to CIELAB (D65 white) and compared with CIEDE2000 (Sharma, Wu and Dalal 2005), on which one
// unit is about the smallest difference seen between two patches side by side.
//
// Header only; pure functions.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/core/color.h"

namespace hs::game::testing {

enum class Vision { Normal, Protanopia, Deuteranopia };
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia};

[[nodiscard]] constexpr std::string_view VisionName(Vision v) noexcept {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protan";
    case Vision::Deuteranopia: return "deutan";
  }
  return "?";
}

struct Lab {
  double L = 0, a = 0, b = 0;
};

namespace colour_detail {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double ToEncoded(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

inline constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                                     {0.114503, 0.786281, 0.099216},
                                     {-0.003882, -0.048116, 1.051998}}};
inline constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}}};

inline double Radians(double degrees) { return degrees * 3.14159265358979323846 / 180; }
inline double Degrees(double radians) { return radians * 180 / 3.14159265358979323846; }

}  // namespace colour_detail

// The colour as a viewer with the deficiency sees it, sRGB-encoded.
[[nodiscard]] inline Color SeenWith(Vision vision, Color c) {
  using namespace colour_detail;
  if (vision == Vision::Normal) return c;
  const Matrix& m = vision == Vision::Protanopia ? kProtanopia : kDeuteranopia;
  const Rgb lin{ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
  Rgb out{};
  for (size_t i = 0; i < 3; ++i) out[i] = ToEncoded(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
  return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]), c.a};
}

// CIELAB of an sRGB colour, D65 white.
[[nodiscard]] inline Lab ToLab(Color c) {
  using namespace colour_detail;
  const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  constexpr double e = 6.0 / 29;
  const auto f = [&](double t) { return t > e * e * e ? std::cbrt(t) : t / (3 * e * e) + 4.0 / 29; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 colour difference, with the reference weights kL = kC = kH = 1.
[[nodiscard]] inline double DeltaE2000(const Lab& p, const Lab& q) {
  using namespace colour_detail;
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
  const auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const bool grey = cp1 * cp2 == 0;
  double dh = grey ? 0 : h2 - h1;
  if (dh > 180) dh -= 360;
  if (dh < -180) dh += 360;
  const double dL = q.L - p.L, dC = cp2 - cp1;
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));
  const double lMean = (p.L + q.L) / 2, cpMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (!grey) hMean = std::fabs(h1 - h2) <= 180 ? hMean / 2 : (hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2);
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cpMean7 = std::pow(cpMean, 7);
  const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
  const double sc = 1 + 0.045 * cpMean;
  const double sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(Radians(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// How far apart the two colours look to a viewer with `vision`.
[[nodiscard]] inline double SeenDistance(Vision vision, Color x, Color y) {
  return DeltaE2000(ToLab(SeenWith(vision, x)), ToLab(SeenWith(vision, y)));
}

}  // namespace hs::game::testing
