#include "platform/math/short_decimal.h"

#include <cstdint>

namespace hs {
namespace {

constexpr int kMaxDigits = 15;  // 10^15 - 1 < 2^53: any 15 digits are exactly a double
constexpr int kMaxPower = 22;   // 10^22 is the largest power of ten that is exactly a double
constexpr double kPowersOfTen[kMaxPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadShortDecimal(const char* text, double& out, const char*& end) noexcept {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // "0x..." is a hexadecimal float to strtod: declined, as are inf and nan (no digit).
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return false;

  uint64_t digits = 0;
  int significant = 0;  // digits counted from the first that is not a leading zero
  int scale = 0;        // the power of ten the digits are multiplied by
  bool anyDigit = false;
  bool point = false;
  for (;; ++p) {
    if (IsDigit(*p)) {
      anyDigit = true;
      if (significant > 0 || *p != '0') {
        if (++significant > kMaxDigits) return false;
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      }
      if (point) --scale;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;

  // An exponent counts only with a digit after the 'e' and its sign; else the number ends before it.
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool negativeExponent = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    if (IsDigit(*q)) {
      int exponent = 0;
      for (; IsDigit(*q); ++q) {
        if (exponent > 1000) return false;  // far outside the fast range either way
        exponent = exponent * 10 + (*q - '0');
      }
      scale += negativeExponent ? -exponent : exponent;
      p = q;
    }
  }
  if (digits == 0) scale = 0;  // zero is zero at any power (strtod: 0e999 is 0)
  if (scale < -kMaxPower || scale > kMaxPower) return false;

  // Both operands are exact, so the one rounding is the correctly rounded result.
  const auto value = static_cast<double>(digits);
  const double magnitude = scale >= 0 ? value * kPowersOfTen[scale] : value / kPowersOfTen[-scale];
  out = negative ? -magnitude : magnitude;
  end = p;
  return true;
}

}  // namespace hs
