// parse_number.h: a whole command-line value read as a number, or nothing.
//
// The whole text must be the number: no leading spaces, no trailing characters, nothing empty.
// Decimals go through strtod rather than from_chars, since the browser build's standard library
// has no floating-point from_chars; they must be finite.
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace hs {

[[nodiscard]] inline bool ParseDecimal(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

template <class Int>
[[nodiscard]] bool ParseWholeNumber(const std::string& text, Int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace hs
