// The headless program's command line and input script: good input parses, bad input gives one
// message naming the fault.
#include <gtest/gtest.h>

#include "app/sim/script.h"
#include "app/sim/sim_options.h"

namespace hs::sim {
namespace {

TEST(SimOptions, ParsesEveryOption) {
  auto r = ParseSimOptions({"--save-dir", "/tmp/x", "--seed", "42", "--dt", "0.02", "--script", "-",
                            "--seconds", "12.5", "--trace", "t.jsonl", "--dump", "-"});
  ASSERT_TRUE(std::holds_alternative<SimOptions>(r));
  const SimOptions& o = std::get<SimOptions>(r);
  EXPECT_EQ(o.saveDir, "/tmp/x");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_EQ(o.script, "-");
  EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
  EXPECT_EQ(o.trace, "t.jsonl");
  EXPECT_EQ(o.dump, "-");
}

struct BadOption {
  std::vector<std::string> args;
  const char* messagePart;
};

class SimOptionErrors : public ::testing::TestWithParam<BadOption> {};

TEST_P(SimOptionErrors, NameTheOption) {
  auto r = ParseSimOptions(GetParam().args);
  ASSERT_TRUE(std::holds_alternative<OptionError>(r));
  EXPECT_NE(std::get<OptionError>(r).message.find(GetParam().messagePart), std::string::npos)
      << std::get<OptionError>(r).message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimOptionErrors,
    ::testing::Values(BadOption{{"--speed", "2"}, "unknown option '--speed'"}, BadOption{{"--seed"}, "--seed needs a value"},
                      BadOption{{"--seed", "-1"}, "--seed: '-1'"}, BadOption{{"--seed", "12x"}, "--seed: '12x'"},
                      BadOption{{"--dt", "0"}, "--dt: '0'"}, BadOption{{"--dt", "1"}, "--dt: '1'"},
                      BadOption{{"--dt", " 0.1"}, "--dt"}, BadOption{{"--seconds", "nan"}, "--seconds: 'nan'"},
                      BadOption{{"--save-dir", ""}, "--save-dir"},
                      // A frame time so small that no run would ever end.
                      BadOption{{"--dt", "1e-300"}, "--dt: '1e-300' is not a number of seconds in [0.0001, 0.25]"},
                      BadOption{{"--dt", "0.00009"}, "--dt: '0.00009'"},
                      BadOption{{"--seed=x"}, "--seed: 'x' is not a whole number"},
                      BadOption{{"--trace="}, "option --trace needs a value"},
                      BadOption{{"--help=1"}, "option --help takes no value"},
                      BadOption{{"extra"}, "unexpected argument 'extra' (hoopsiege sim takes options only"},
                      BadOption{{"--", "--seed", "1"}, "unexpected argument '--seed'"}));

TEST(SimOptions, TakesValuesAfterAnEqualsSignAndStopsAtTheEndOfOptions) {
  auto r = ParseSimOptions({"--save-dir=/tmp/x", "--seed=42", "--trace=-", "--script", "-", "--"});
  ASSERT_TRUE(std::holds_alternative<SimOptions>(r)) << std::get<OptionError>(r).message;
  const SimOptions& o = std::get<SimOptions>(r);
  EXPECT_EQ(o.saveDir, "/tmp/x");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.trace, "-");
  EXPECT_EQ(o.script, "-");
}

TEST(SimOptions, TheFrameTimeBoundsThemselvesAreAccepted) {
  for (const char* dt : {"0.0001", "0.25"}) {
    auto r = ParseSimOptions({"--dt", dt});
    ASSERT_TRUE(std::holds_alternative<SimOptions>(r)) << dt;
  }
}

TEST(Script, RunsInTimeOrderAndSkipsCommentsAndBlankLines) {
  const char* text =
      "# a comment\n"
      "{\"at\": 2, \"do\": \"key\", \"key\": \"N\"}\n"
      "\n"
      "{\"at\": 1, \"do\": \"tap\", \"x\": 540, \"y\": 960}\n"
      "// another\n"
      "{\"at\": 1, \"do\": \"click\", \"button\": \"StartButton\"}\n"
      "{\"at\": 3, \"do\": \"tapObject\", \"kind\": \"coin\"}\n"
      "{\"at\": 4, \"do\": \"quit\"}";
  auto r = ParseScript(text, "play.jsonl");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptAction>>(r)) << std::get<ScriptError>(r).message;
  const auto& a = std::get<std::vector<ScriptAction>>(r);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].kind, ScriptAction::Kind::Tap);  // equal times keep file order
  EXPECT_EQ(a[0].point.x, 540.0f);
  EXPECT_EQ(a[1].name, "StartButton");
  EXPECT_EQ(a[2].key, Key::N);
  EXPECT_EQ(a[3].name, "coin");
  EXPECT_EQ(a[4].kind, ScriptAction::Kind::Quit);
}

struct BadLine {
  const char* line;
  const char* messagePart;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndTheField) {
  const std::string text = std::string("{\"at\": 0, \"do\": \"quit\"}\n") + GetParam().line + "\n";
  auto r = ParseScript(text, "s.jsonl");
  ASSERT_TRUE(std::holds_alternative<ScriptError>(r));
  const std::string& m = std::get<ScriptError>(r).message;
  EXPECT_EQ(m.rfind("s.jsonl:2: ", 0), 0u) << m;
  EXPECT_NE(m.find(GetParam().messagePart), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(BadLine{"{\"at\": 1, \"do\": ", "not valid JSON"}, BadLine{"[1, 2]", "JSON object"},
                      BadLine{"{\"do\": \"quit\"}", "\"at\""}, BadLine{"{\"at\": -1, \"do\": \"quit\"}", "\"at\""},
                      BadLine{"{\"at\": 1}", "\"do\""}, BadLine{"{\"at\": 1, \"do\": \"fly\"}", "unknown action \"fly\""},
                      BadLine{"{\"at\": 1, \"do\": \"tap\", \"x\": 5}", "\"x\" and \"y\""},
                      BadLine{"{\"at\": 1, \"do\": \"key\", \"key\": \"Ctrl\"}", "unknown key \"Ctrl\""},
                      BadLine{"{\"at\": 1, \"do\": \"click\"}", "\"button\""},
                      BadLine{"{\"at\": 1, \"do\": \"tapObject\", \"kind\": \"enemy\"}", "\"coin\" or \"barrel\""},
                      // A tap no float can hold was once accepted and traced as null.
                      BadLine{"{\"at\": 1, \"do\": \"tap\", \"x\": 1e39, \"y\": 5}", "x: the number 1e39 is out of range"},
                      BadLine{"{\"at\": 1e400, \"do\": \"quit\"}", "too large for any float"},
                      BadLine{"{\"at\": 1, \"do\": \"quit\", \"x\": [[[[[0]]]]]}", "x[0][0][0]: nested deeper than 4 levels"},
                      BadLine{"{\"at\": 1, \"do\": \"ball\"}", "ball needs \"damage\""},
                      BadLine{"{\"at\": 1, \"do\": \"ball\", \"damage\": -5}", "from 0 to 1000000"},
                      BadLine{"{\"at\": 1, \"do\": \"ball\", \"damage\": 1e39}", "damage: the number 1e39 is out of range"},
                      BadLine{"{\"at\": 1, \"do\": \"ball\", \"damage\": 5, \"fire\": 1}", "\"fire\" must be true or false"}));

// A name the parser does not know is quoted cut, so a long key does not become a long message; a
// line of a megabyte is refused by its length alone.
TEST(Script, AHugeUnknownNameIsCutInTheMessage) {
  const std::string huge(60000, 'Q');
  for (const std::string& line : {"{\"at\": 1, \"do\": \"key\", \"key\": \"" + huge + "\"}",
                                  "{\"at\": 1, \"do\": \"" + huge + "\"}"}) {
    auto r = ParseScript(line, "s.jsonl");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(r));
    const std::string& m = std::get<ScriptError>(r).message;
    EXPECT_LT(m.size(), 400u) << m.substr(0, 400);
    EXPECT_NE(m.find("(60000 bytes)"), std::string::npos) << m.substr(0, 200);
  }
  auto r = ParseScript("{\"at\": 1, \"do\": \"key\", \"key\": \"" + std::string(1 << 20, 'Q') + "\"}", "s.jsonl");
  ASSERT_TRUE(std::holds_alternative<ScriptError>(r));
  EXPECT_EQ(std::get<ScriptError>(r).message, "s.jsonl:1: larger than 65536 bytes (1048609 bytes)");
}

TEST(Script, ABallCarriesItsDamageAndFlagsWhichDefaultToFalse) {
  auto r = ParseScript("{\"at\": 1, \"do\": \"ball\", \"damage\": 12.5, \"bomb\": true, \"ricochet\": true}\n"
                       "{\"at\": 2, \"do\": \"ball\", \"damage\": 0}",
                       "s.jsonl");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptAction>>(r)) << std::get<ScriptError>(r).message;
  const auto& a = std::get<std::vector<ScriptAction>>(r);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].kind, ScriptAction::Kind::Ball);
  EXPECT_EQ(a[0].damage, 12.5f);
  EXPECT_TRUE(a[0].bomb);
  EXPECT_FALSE(a[0].fire);
  EXPECT_TRUE(a[0].ricochet);
  EXPECT_FALSE(a[1].bomb || a[1].fire || a[1].ricochet);
}

}  // namespace
}  // namespace hs::sim
