// sim_runner.h: `hoopsiege sim`, the real game without a window.
//
// Runs the boot scene and then the level scene at a fixed real frame time, feeding the input
// script's actions at their times, writing the trace and, at the end, the state dump. The same
// script, seed and content give the same trace, byte for byte.
#pragma once

#include <string>
#include <vector>

#include "app/sim/replay_check.h"  // kUncheckedReplay

namespace hs::sim {

// `args` are the arguments after "sim"; `defaultContentDir` is the content folder used without
// --content. Gives the process exit status (exit_status.h has the table of all three programs):
//   0  the run ended; a replayed recording ended as recorded
//   1  the trace, the dump or the save could not be written whole, or a replay ended otherwise
//      than recorded
//   2  bad input (an option, the script, the content, a --save-dir that cannot be written): nothing
//      was run
//   3  a recording without its outcome (cut short before its quit line) was replayed: the trace and
//      dump are written, but nothing says the replay ended as the game did (kUncheckedReplay,
//      replay_check.h, as for the desktop's replays)
// A stop asked for by SIGINT or SIGTERM (stop_signal.h) ends the run at the next frame, as its end
// would (the dump written, the save closed); the status then says nothing of a replay, and the
// caller ends the process by the signal.
int RunSim(const std::vector<std::string>& args, const std::string& defaultContentDir);

}  // namespace hs::sim
