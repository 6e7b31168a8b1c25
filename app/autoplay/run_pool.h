// run_pool.h: many autoplay runs side by side, one child process each.
//
// The game's managers are single instances per process (they resolve against the current
// engine), so two engines must not run on two threads of one process. Each run therefore plays in
// a child process of its own, up to `jobs` at a time; the child hands its result back as one JSON
// document in a file and exits. Results come back in the order of the tasks, whatever order the
// children finish in, so the report does not depend on scheduling.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/campaign.h"

namespace hs::autoplay {

struct RunTask {
  PolicySpec policy;
  uint64_t seed = 1;
};

// Plays every task, `jobs` at a time; `onDone` is told of each finished run (for progress lines).
[[nodiscard]] std::vector<RunResult> PlayAll(const std::vector<RunTask>& tasks, int jobs,
                                             const std::function<RunResult(const RunTask&)>& play,
                                             const std::function<void(const RunResult&)>& onDone);

// The result as one JSON document and back (the children's hand-over; also `--runs-json`).
[[nodiscard]] std::string ResultToJson(const RunResult& r);
[[nodiscard]] RunResult ResultFromJson(const std::string& text);

}  // namespace hs::autoplay
