// ReadShortDecimal against strtod: the same double and the same end wherever it reads a number,
// and a refusal wherever the fast reading would not be exact.
#include "platform/math/short_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace hs {
namespace {

// The fast reading, if it reads, must be strtod's to the bit (-0.0 included) and end where it ends.
void ExpectAsStrtod(const std::string& text) {
  double fast = 0;
  const char* end = nullptr;
  if (!ReadShortDecimal(text.c_str(), fast, end)) return;
  char* libEnd = nullptr;
  const double lib = std::strtod(text.c_str(), &libEnd);
  EXPECT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(lib)) << '"' << text << '"';
  EXPECT_EQ(end - text.c_str(), libEnd - text.c_str()) << '"' << text << '"';
}

TEST(ShortDecimal, ReadsWhatStrtodReads) {
  struct Case {
    const char* text;
    double value;
    int length;  // characters read
  };
  const Case cases[] = {
      {"0", 0.0, 1},           {"-0.0", -0.0, 4},       {"12", 12.0, 2},
      {"0.35", 0.35, 4},       {"-1.5e-3", -1.5e-3, 7}, {"+2.", 2.0, 3},
      {".5", 0.5, 2},          {"  7\n", 7.0, 3},       {"1e22", 1e22, 4},
      {"1E-22", 1e-22, 5},     {"3e", 3.0, 1},          {"3e+", 3.0, 1},
      {"4.25x", 4.25, 4},      {"0.1,0.2", 0.1, 3},     {"123456789012345", 123456789012345.0, 15},
      {"0e999", 0.0, 5},       {"000000000000000000001.5", 1.5, 23},
      {"0.000000000000000000001", 1e-21, 23},
  };
  for (const Case& c : cases) {
    double v = -1;
    const char* end = nullptr;
    ASSERT_TRUE(ReadShortDecimal(c.text, v, end)) << c.text;
    EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(c.value)) << c.text;
    EXPECT_EQ(end - c.text, c.length) << c.text;
    ExpectAsStrtod(c.text);
  }
}

TEST(ShortDecimal, DeclinesWhatItCannotReadExactly) {
  const char* declined[] = {
      "",      "-",     ".",     "e5",   "x",
      "0x1p3", "inf",   "nan",   "1e23", "1e-23",
      "1234567890123456",        // 16 significant digits
      "0.1234567890123456",      // likewise after the point
      "1e99999999999",           // an exponent that would overflow an int
  };
  for (const char* text : declined) {
    double v = 42;
    const char* end = text + 99;
    EXPECT_FALSE(ReadShortDecimal(text, v, end)) << text;
    EXPECT_EQ(v, 42) << text;
    EXPECT_EQ(end, text + 99) << text;
  }
}

// Random decimals of every shape the content files and saves hold, and some they do not: the
// fast reading never differs from strtod.
TEST(ShortDecimal, AgreesWithStrtodOnRandomDecimals) {
  std::mt19937 random(20261225);
  const std::string alphabet = "0123456789";
  int read = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (random() % 4 == 0) text += (random() % 2) ? '-' : '+';
    const int whole = static_cast<int>(random() % 10);
    for (int d = 0; d < whole; ++d) text += alphabet[random() % 10];
    if (random() % 2) {
      text += '.';
      const int fraction = static_cast<int>(random() % 12);
      for (int d = 0; d < fraction; ++d) text += alphabet[random() % 10];
    }
    if (random() % 3 == 0) {
      text += (random() % 2) ? 'e' : 'E';
      if (random() % 2) text += (random() % 2) ? '-' : '+';
      text += std::to_string(random() % 30);
    }
    double v = 0;
    const char* end = nullptr;
    if (ReadShortDecimal(text.c_str(), v, end)) ++read;
    ExpectAsStrtod(text);
  }
  EXPECT_GT(read, 100000);  // most of them took the fast reading
}

}  // namespace
}  // namespace hs
