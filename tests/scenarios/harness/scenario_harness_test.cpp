// The scenario harness refuses what would pass without testing anything: each fixture of this
// folder runs through scenario_check with a stand-in program (fake_sim.sh) that writes the trace the
// fixture names, so the harness is tested on its own, apart from the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error
};

Outcome RunHarness(const std::string& scenario) {
  const std::string dir = HS_HARNESS_DIR;
  const std::string command = std::string("'") + HS_SCENARIO_CHECK + "' '" + dir + "/fake_sim.sh' '" + dir + "/" +
                              scenario + ".scenario.jsonl' 2>&1";
  Outcome out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.output.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

struct Case {
  const char* scenario;
  int status;        // 0 passed, 1 a check failed, 2 the scenario file was refused
  const char* says;  // part of what the harness prints
};

// The first row is the control: a sound scenario over the same stand-in passes.
const Case kCases[] = {
    {"passes", 0, ""},
    {"no_checks", 2, "checks nothing"},
    {"unknown_event", 2, "the trace never writes an event \"gameOver\""},
    {"unknown_field", 2, "\"gameState\" lines have no field \"sate\""},
    {"unknown_count_field", 2, "\"spawn\" lines have no field \"enemy\""},
    {"unknown_key", 2, "unknown key \"aftr\""},
    {"broken_trace_line", 1, "trace line 3: not a JSON object"},
    {"unlisted_trace_event", 1, "event \"confetti\" is not listed in app/sim/trace_events.h"},
};

class Harness : public ::testing::TestWithParam<Case> {};

TEST_P(Harness, PassesOnlyWhatItReallyChecked) {
  const Case& c = GetParam();
  const Outcome out = RunHarness(c.scenario);
  EXPECT_EQ(out.status, c.status) << out.output;
  EXPECT_NE(out.output.find(c.says), std::string::npos) << out.output;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Harness, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.scenario); });

}  // namespace
