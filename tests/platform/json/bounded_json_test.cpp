// Bounded parsing of outside JSON: what passes is the value nlohmann would build; what is too deep,
// too large or out of a float's range is refused with one phrase that says where.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/json/bounded_json.h"

namespace hs {
namespace {

constexpr JsonLimits kSmall{1000, 3};

TEST(BoundedJson, TextsWithinTheLimitsParseToTheSameValue) {
  for (const std::string text : {R"({"a": [1, {"b": 2.5}], "c": "x"})", "[]", "17", R"("text")",
                                 "3.4028235e38", "-3.4028235e38", "18446744073709551615", " {} ",
                                 // built from the walk's own events: a repeated key keeps its last value
                                 R"({"k": 1, "k": [true, null, false]})", R"([{"a": {}}, [], "\u00e9", -0, 1e-3])"}) {
    const BoundedJson parsed = ParseBoundedJson(text, kSmall);
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.problem;
    EXPECT_EQ(parsed.value, nlohmann::json::parse(text)) << text;
  }
}

struct Refusal {
  const char* name;
  std::string text;
  std::string problem;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name << ": " << QuoteForMessage(r.text, 60); }

// "[" + inside + "]", appended piece by piece: g++ 12 at -O2 gives a false -Wrestrict on "[" + std::string.
std::string Wrapped(const std::string& inside) {
  std::string s = "[";
  s += inside;
  s += ']';
  return s;
}

class BoundedJsonRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(BoundedJsonRefuses, WithOnePhraseNamingThePlace) {
  const BoundedJson parsed = ParseBoundedJson(GetParam().text, kSmall);
  EXPECT_EQ(parsed.problem, GetParam().problem);
  EXPECT_TRUE(parsed.value.is_discarded());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedJsonRefuses,
    ::testing::Values(
        Refusal{"TooDeepList", "[[[[1]]]]", "[0][0][0]: nested deeper than 3 levels"},
        Refusal{"TooDeepUnderKeys", R"({"a": {"b": [0, 1, {"c": 2}]}})", "a.b[2]: nested deeper than 3 levels"},
        Refusal{"TooDeepUnderAnOddKey", R"({"odd key\n": {"x": [[]]}})", "\"odd key\\n\".x[0]: nested deeper than 3 levels"},
        Refusal{"FarTooDeep", std::string(400, '[') + std::string(400, ']'), "[0][0][0]: nested deeper than 3 levels"},
        Refusal{"FloatTooLargeInAList", "[1, 2, 1e39]", "[2]: the number 1e39 is out of range for a float"},
        Refusal{"FloatTooNegative", R"({"x": -3.5e38})", "x: the number -3.5e38 is out of range for a float"},
        Refusal{"BeyondAnyFloat", R"({"x": 1e400})", "x: the number ending at byte 11 is too large for any float"},
        Refusal{"CutShort", "[1, 2", "not valid JSON (error at byte 6)"},
        Refusal{"TwoValues", "{} {}", "not valid JSON (error at byte 4)"},
        Refusal{"Empty", "", "not valid JSON (error at byte 1)"},
        Refusal{"TooLarge", Wrapped(std::string(1000, ' ')), "larger than 1000 bytes (1002 bytes)"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

TEST(QuoteForMessage, CutsLongTextsAtACharacterAndSaysHowLong) {
  EXPECT_EQ(QuoteForMessage("short"), "\"short\"");
  EXPECT_EQ(QuoteForMessage("line\nbreak"), "\"line\\nbreak\"");
  EXPECT_EQ(QuoteForMessage(std::string(1 << 20, 'k'), 4), "\"kkkk...\" (1048576 bytes)");
  // "ab" then a two-byte letter across the cut: the letter is left out whole.
  EXPECT_EQ(QuoteForMessage("ab\xD0\xBA" "cd", 3), "\"ab...\" (6 bytes)");
  // Bytes that are not UTF-8 are replaced, so the message stays valid text.
  EXPECT_EQ(QuoteForMessage("a\xFF"), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace hs
