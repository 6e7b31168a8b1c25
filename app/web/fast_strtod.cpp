// fast_strtod.cpp: strtod for the browser build, short decimals first.
//
// The C library's strtod works in long double, which WebAssembly has only in software: the content
// files' numbers, read through it at start-up, took some milliseconds of it. The link routes every
// call of strtod here (-Wl,--wrap=strtod, app/web/CMakeLists.txt); a decimal short enough to be
// read exactly (platform/math/short_decimal.h) is read at once, anything else goes on to the
// library's strtod (__real_strtod), so every result stays the library's to the bit.
#include "platform/math/short_decimal.h"

extern "C" {

double __real_strtod(const char* text, char** end);

double __wrap_strtod(const char* text, char** end) {
  double value = 0;
  const char* stop = nullptr;
  if (!hs::ReadShortDecimal(text, value, stop)) return __real_strtod(text, end);
  if (end) *end = const_cast<char*>(stop);
  return value;
}

}  // extern "C"
