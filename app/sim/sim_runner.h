// sim_runner.h: `hoopsiege sim`, the real game without a window.
//
// Runs the boot scene and then the level scene at a fixed real frame time, feeding the input
// script's actions at their times, writing the trace and, at the end, the state dump. The same
// script, seed and content give the same trace, byte for byte.
#pragma once

#include <string>
#include <vector>

namespace hs::sim {

// `args` are the arguments after "sim"; `programDir` is where the executable lives (the default
// content folder is found from it). Gives the process exit status: 0, or 2 for bad input.
int RunSim(const std::vector<std::string>& args, const std::string& defaultContentDir);

}  // namespace hs::sim
