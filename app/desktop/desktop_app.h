// desktop_app.h: the desktop program: the game in a portrait window, or a scripted run drawn
// offscreen for screenshots and frame-time measurements (desktop_runs.h).
#pragma once

#include <string>
#include <vector>

#include "app/common/asset_paths.h"

namespace hs::desktop {

// `args` are the program's arguments (after its name); `assets` the content folder (`--content`
// overrides it) and the baked font, as asset_paths.h finds them. Gives the exit status: 0, 1 when
// the window or GL cannot be had, an output or the save cannot be written, or a replay ended
// otherwise than recorded, 2 for bad arguments, content or script, 3 for a replayed recording
// whose outcome could not be checked (app/sim/replay_check.h, as `hoopsiege sim`).
int RunDesktop(const std::vector<std::string>& args, const frontend::AssetPaths& assets, const char* version);

}  // namespace hs::desktop
