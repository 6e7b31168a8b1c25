// run_pool.h: many autoplay runs side by side, one child process each.
//
// Each run plays in a child process of its own, up to `jobs` at a time: a run that crashes or
// aborts on an assert is reported as failed while the others go on, and nothing one run's engine
// leaves behind (its store, its allocations) reaches the next. The child hands its result back as
// one JSON document through a pipe and exits. Results come back in the order of the tasks, whatever
// order the children finish in, so the report does not depend on scheduling.
//
// The pool makes no files, and its children die with it (Linux's parent-death signal): a pool
// killed, even by SIGKILL, leaves no run playing on. A pool asked to stop (below) lets its children
// end their runs first, so that each removes the copy of the save it played on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/campaign.h"

namespace hs::autoplay {

struct RunTask {
  Policy policy;
  uint64_t seed = 1;
};

// Plays every task, `jobs` at a time; `onDone` is told of each finished run (for progress lines).
// Once `stopRequested` says so (it is asked a few times a second), no further task starts, each
// running child is sent SIGTERM (a child with the stop handlers of stop_signal.h ends its run as
// its end would), and the pool waits for them all before it returns; the tasks never started come
// back with an error saying so.
[[nodiscard]] std::vector<RunResult> PlayAll(const std::vector<RunTask>& tasks, int jobs,
                                             const std::function<RunResult(const RunTask&)>& play,
                                             const std::function<void(const RunResult&)>& onDone,
                                             const std::function<bool()>& stopRequested = {});

// The result as one JSON document and back (the children's hand-over; also `--runs-json`).
[[nodiscard]] std::string ResultToJson(const RunResult& r);
[[nodiscard]] RunResult ResultFromJson(const std::string& text);

}  // namespace hs::autoplay
