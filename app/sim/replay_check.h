// replay_check.h: the verdict on a replayed script, the same for every program that replays one.
//
// `hoopsiege sim --script`, the desktop's `hoopsiege --script` (drawn offscreen) and its `--watch`
// (in a window) all end a replay here, so that each says and does the same:
//   - a recording whose quit line carries its outcome is checked against the outcome reached:
//     0 and "the replay ended as recorded" when they agree, else 1 and each field that differs;
//   - a recording without it (cut short before its quit line by a crash, a copy taken mid-game by
//     hand, or a quit line without "outcome") still plays, but must not pass for a checked one:
//     kUncheckedReplay and a line saying that nothing was checked;
//   - a script that is no recording (no seed, no frame times) is checked against nothing: 0, and
//     nothing said.
#pragma once

#include <string_view>

#include "app/common/exit_status.h"
#include "app/sim/outcome.h"
#include "app/sim/script.h"
#include "platform/core/engine.h"

namespace hs::sim {

// The exit status of a replayed recording whose outcome could not be checked.
inline constexpr int kUncheckedReplay = frontend::kExitUnchecked;

// Says the verdict on standard error, each line beginning "`program`: ", and gives the exit status
// above. `engine` and `log` are the replay's, at its end (before the engine shuts down).
[[nodiscard]] int ReportReplay(std::string_view program, const ReplaySetup& replay, Engine& engine,
                               const AnalyticsLog& log);

}  // namespace hs::sim
