// short_decimal.h: the decimal number at the start of a text, read exactly when it is short.
//
// strtod is correct for every input but slow where long double arithmetic is done in software (the
// browser build: every number of the content files went through it at start-up). A decimal with at
// most 15 significant digits (so that its digits are exactly a double) and a power of ten within
// 10^±22 (exactly a double too) is the correctly rounded result of one multiplication or division,
// the same double strtod gives. ReadShortDecimal reads that case and declines the rest (hexadecimal,
// inf and nan, long digit strings, large exponents, no number at all), which the caller then gives
// to strtod.
//
// What is read is what strtod would read: leading white space, a sign, digits with at most one
// point (at least one digit), and an exponent only when digits follow its 'e'.
#pragma once

namespace hs {

// True when the text starts with a short decimal: `out` is its value and `end` points past it.
// False leaves both alone.
[[nodiscard]] bool ReadShortDecimal(const char* text, double& out, const char*& end) noexcept;

}  // namespace hs
