#include "platform/math/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hs {

namespace {

// Shortest "%.*f"-style text whose value reads back as `value` at float or double precision.
template <class T>
std::string Shortest(T value, int maxDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[512];
  for (int precision = 1; precision <= maxDigits; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
  }
  // The digits are right; print them again without an exponent.
  const double v = std::strtod(buf, nullptr);
  int decimals = 0;
  if (const char* e = std::strchr(buf, 'e')) {
    const int exp = std::atoi(e + 1);
    int mantissaDecimals = 0;
    if (const char* dot = std::strchr(buf, '.')) mantissaDecimals = static_cast<int>(e - dot - 1);
    decimals = mantissaDecimals - exp;
  } else if (const char* dot = std::strchr(buf, '.')) {
    decimals = static_cast<int>(std::strlen(dot + 1));
  }
  if (decimals < 0) decimals = 0;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::string FormatNumber(float value) { return Shortest<float>(value, 9); }
std::string FormatNumber(double value) { return Shortest<double>(value, 17); }

std::string FormatInt(long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", value);
  return buf;
}

std::string FormatMinutesSeconds(int totalSeconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", totalSeconds / 60, totalSeconds % 60);
  return buf;
}

}  // namespace hs
