// format.h: numbers as the game shows them.
//
// Floats appear as plain decimal numbers without trailing zeros or grouping: 55, 72.5, 0.1. The text
// is the shortest one that reads back as the same float, so 0.1f shows as "0.1", not
// "0.100000001". Large values are never written in exponent form.
#pragma once

#include <string>

namespace hs {

[[nodiscard]] std::string FormatNumber(float value);
[[nodiscard]] std::string FormatNumber(double value);
[[nodiscard]] std::string FormatInt(long long value);
// "mm:ss" with each part padded to two digits: 59 -> "00:59", 6000 -> "100:00".
[[nodiscard]] std::string FormatMinutesSeconds(int totalSeconds);

}  // namespace hs
