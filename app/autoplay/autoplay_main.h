// autoplay_main.h: `hoopsiege autoplay`, bot players on the real game, headless, many side by side.
//
// Loads and checks the content, plays every policy's runs (one seed per run, each run in a process
// of its own, as many at a time as there are cores), then prints the table per level and writes the
// CSV, the picture and the raw runs when asked. See docs/autoplay.md.
#pragma once

#include <string>
#include <vector>

namespace hs::autoplay {

// `args` are the arguments after "autoplay". Gives the exit status (exit_status.h): 0; 1 when
// --max-losses was passed over, a run failed (its save could not be written at its end, say) or an
// output could not be written; 2 for bad input. A stop asked for by SIGINT or SIGTERM
// (stop_signal.h) ends every run, waits for them and gives 1 with no table; the caller then ends
// the process by the signal.
int RunAutoplay(const std::vector<std::string>& args, const std::string& defaultContentDir);

}  // namespace hs::autoplay
