// The command line of `hoopsiege autoplay`: every option reaches its field, and each bad argument
// gives one message that names it.
#include <gtest/gtest.h>

#include "app/autoplay/autoplay_options.h"

namespace hs::autoplay {
namespace {

TEST(AutoplayOptions, ParsesEveryOption) {
  auto r = ParseAutoplayOptions({"--policy", "casual,idle", "--levels", "5", "--runs", "3", "--seed", "7", "--attempts",
                                 "4", "--stop-at-cap", "--attempt-seconds", "120", "--from-level", "3", "--jobs", "2",
                                 "--csv", "t.csv", "--svg", "p.svg", "--runs-json", "r.jsonl", "--max-losses", "2",
                                 "--dt", "0.02", "--content", "c", "--quiet"});
  ASSERT_TRUE(std::holds_alternative<AutoplayOptions>(r)) << std::get<AutoplayOptionError>(r).message;
  const AutoplayOptions& o = std::get<AutoplayOptions>(r);
  ASSERT_EQ(o.policies.size(), 2u);
  EXPECT_EQ(o.policies[0].name, "casual");
  EXPECT_EQ(o.policies[1].name, "idle");
  EXPECT_EQ(o.campaign.levels, 5);
  EXPECT_EQ(o.runs, 3);
  EXPECT_EQ(o.firstSeed, 7u);
  EXPECT_EQ(o.campaign.attemptCap, 4);
  EXPECT_TRUE(o.campaign.stopAtGiveUp);
  EXPECT_DOUBLE_EQ(o.campaign.attemptSeconds, 120);
  EXPECT_EQ(o.campaign.fromLevel, 2);  // 1-based on the command line, an index inside
  EXPECT_EQ(o.jobs, 2);
  EXPECT_EQ(o.csv, "t.csv");
  EXPECT_EQ(o.svg, "p.svg");
  EXPECT_EQ(o.runsJson, "r.jsonl");
  EXPECT_EQ(o.maxLosses, 2);
  EXPECT_DOUBLE_EQ(o.campaign.dt, 0.02);
  EXPECT_EQ(o.content, "c");
  EXPECT_TRUE(o.quiet);
}

TEST(AutoplayOptions, DefaultsToTheThreePoliciesAndAPreferenceReachesOnlyThePickers) {
  auto r = ParseAutoplayOptions({"--prefer", "power,ricochet"});
  ASSERT_TRUE(std::holds_alternative<AutoplayOptions>(r));
  const AutoplayOptions& o = std::get<AutoplayOptions>(r);
  ASSERT_EQ(o.policies.size(), 3u);
  EXPECT_EQ(o.policies[0].preference, (std::vector<std::string>{"power", "ricochet"}));  // attentive
  EXPECT_TRUE(o.policies[1].preference.empty());  // casual picks at random
  EXPECT_TRUE(o.policies[2].preference.empty());  // idle takes the first card
  EXPECT_EQ(o.runs, 20);
  EXPECT_EQ(o.campaign.levels, 10);
}

struct BadOption {
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const BadOption& b, std::ostream* os) {
  for (const std::string& a : b.args) *os << a << ' ';
}

class AutoplayOptionErrors : public ::testing::TestWithParam<BadOption> {};

TEST_P(AutoplayOptionErrors, NameTheOption) {
  auto r = ParseAutoplayOptions(GetParam().args);
  ASSERT_TRUE(std::holds_alternative<AutoplayOptionError>(r));
  EXPECT_EQ(std::get<AutoplayOptionError>(r).message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoplayOptionErrors,
    ::testing::Values(
        BadOption{{"--policy", "attentive,lazy"}, "--policy: unknown policy 'lazy' (attentive, casual or idle)"},
        BadOption{{"--policy", ""}, "--policy: unknown policy '' (attentive, casual or idle)"},
        BadOption{{"--levels", "0"}, "--levels: '0' is not a whole number from 1 to 1000"},
        BadOption{{"--runs", "ten"}, "--runs: 'ten' is not a whole number from 1 to 100000"},
        BadOption{{"--seed", "0"}, "--seed: '0' is not a whole number >= 1"},
        BadOption{{"--attempts", "-1"}, "--attempts: '-1' is not a whole number from 1 to 1000"},
        BadOption{{"--attempt-seconds", "0"}, "--attempt-seconds: '0' is not a number of seconds > 0"},
        BadOption{{"--dt", "0.5"}, "--dt: '0.5' is not a number of seconds in (0, 0.25]"},
        BadOption{{"--jobs"}, "option --jobs needs a value"},
        BadOption{{"--prefer", ","}, "--prefer: the list of words is empty"},
        BadOption{{"--fast"}, "unknown option '--fast' (try --help)"},
        BadOption{{"--save-dir", "s", "--from-level", "2"}, "--save-dir and --from-level cannot be used together"},
        BadOption{{"--trace", "t.jsonl"}, "--trace needs one policy and one run (--policy NAME --runs 1)"},
        BadOption{{"--trace", "t.jsonl", "--policy", "idle"},
                  "--trace needs one policy and one run (--policy NAME --runs 1)"},
        BadOption{{"--quiet=yes"}, "option --quiet takes no value (given '--quiet=yes')"},
        BadOption{{"--csv="}, "option --csv needs a value"},
        BadOption{{"--runs=0"}, "--runs: '0' is not a whole number from 1 to 100000"},
        BadOption{{"--", "--quiet"}, "unexpected argument '--quiet' (hoopsiege autoplay takes options only; try --help)"},
        BadOption{{"--csv", "-", "--runs-json=-"},
                  "--csv and --runs-json both write to standard output (-); give one of them a file"},
        BadOption{{"--svg", "-", "--trace", "-", "--policy", "idle", "--runs", "1"},
                  "--svg and --trace both write to standard output (-); give one of them a file"}));

TEST(AutoplayOptions, TakesValuesAfterAnEqualsSignAndOneOutputOnStandardOutput) {
  auto r = ParseAutoplayOptions({"--policy=idle", "--runs=1", "--csv=-", "--trace", "t.jsonl", "--"});
  ASSERT_TRUE(std::holds_alternative<AutoplayOptions>(r)) << std::get<AutoplayOptionError>(r).message;
  const AutoplayOptions& o = std::get<AutoplayOptions>(r);
  EXPECT_EQ(o.policies.size(), 1u);
  EXPECT_EQ(o.runs, 1);
  EXPECT_EQ(o.csv, "-");
  EXPECT_EQ(o.campaign.trace, "t.jsonl");
}

}  // namespace
}  // namespace hs::autoplay
