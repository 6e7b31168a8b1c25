// replay_check.cpp: a replay's verdict, said once for every program.
#include "app/sim/replay_check.h"

#include <cstdio>
#include <string>
#include <vector>

namespace hs::sim {

int ReportReplay(std::string_view program, const ReplaySetup& replay, Engine& engine, const AnalyticsLog& log) {
  const int n = static_cast<int>(program.size());
  const char* name = program.data();
  if (replay.outcome.empty()) {
    if (!replay.IsRecording()) return frontend::kExitDone;
    std::fprintf(stderr,
                 "%.*s: the recording has no quit line with its outcome (cut short?): the replay's outcome was "
                 "not checked\n",
                 n, name);
    return kUncheckedReplay;
  }
  const std::string replayed = DescribeOutcome(engine, log);
  const std::vector<std::string> differences = CompareOutcomes(replay.outcome, replayed);
  if (differences.empty()) {
    std::fprintf(stderr, "%.*s: the replay ended as recorded: %s\n", n, name, replayed.c_str());
    return frontend::kExitDone;
  }
  std::fprintf(stderr, "%.*s: the replay ended otherwise than the recording:\n", n, name);
  for (const std::string& d : differences) std::fprintf(stderr, "  %s\n", d.c_str());
  return frontend::kExitFailed;
}

}  // namespace hs::sim
