// desktop_app.h: the desktop program: the game in a portrait window, or a scripted run drawn
// offscreen for screenshots and frame-time measurements.
#pragma once

#include <string>
#include <vector>

namespace hs::desktop {

// `args` are the program's arguments (after its name). Gives the exit status: 0, 1 when the window
// or GL cannot be had, 2 for bad arguments or content.
int RunDesktop(const std::vector<std::string>& args, const std::string& defaultContentDir, const char* version);

}  // namespace hs::desktop
