// icon_art.cpp: the icon's picture, one colour per sample point.
#include "app/common/icon_art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hs::frontend {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kBack{17, 22, 42}, kOrange{255, 140, 26}, kDark{232, 110, 12}, kSeam{40, 22, 10};
constexpr Rgb kBrick{150, 152, 162}, kMortar{70, 72, 84};

// The colour at (u, v) in [0, 1]^2, the picture scaled by `scale` about its centre.
Rgb Shade(double u, double v, double scale) {
  const double x = (u - 0.5) / scale, y = (v - 0.5) / scale;
  // The wall: a band of bricks across the bottom, every other row shifted by half a brick.
  if (y > 0.28 && y < 0.46 && std::abs(x) < 0.46) {
    const double row = std::floor((y - 0.28) / 0.09);
    const double bx = (x + 0.46 + std::fmod(row, 2.0) * 0.06) / 0.12;
    const double by = (y - 0.28) / 0.09 - row;
    return (bx - std::floor(bx) < 0.1 || by < 0.12) ? kMortar : kBrick;
  }
  // The ball above it: seams across, down and two curved ones, lit from the top left.
  const double bx = x, by = y + 0.06, r = 0.34;
  if (std::hypot(bx, by) < r) {
    const double nx = bx / r, ny = by / r;
    const bool seam = std::abs(nx) < 0.045 || std::abs(ny) < 0.045 ||
                      std::abs(std::hypot(nx - 1.1, ny) - 0.75) < 0.045 || std::abs(std::hypot(nx + 1.1, ny) - 0.75) < 0.045;
    if (seam) return kSeam;
    const double light = std::max(0.0, 1 - std::hypot(nx + 0.35, ny + 0.35) * 0.7);
    Rgb c{};
    for (int i = 0; i < 3; ++i) c[i] = static_cast<int>(std::round(kDark[i] + (kOrange[i] - kDark[i]) * light));
    return c;
  }
  return kBack;
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size, double scale) {
  constexpr int kSamples = 4;  // per side of a pixel
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      std::array<int, 3> sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb c = Shade((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size, scale);
          for (int i = 0; i < 3; ++i) sum[i] += c[i];
        }
      }
      uint8_t* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(sum[i] / (kSamples * kSamples));
      out[3] = 255;
    }
  }
  return rgba;
}

}  // namespace hs::frontend
