// desktop_runs.h: the desktop program's two ways to run, which desktop_app.cpp chooses between.
//
//   RunWindow    the game played in a window, through the shell (window_run.cpp)
//   RunScripted  a script played at its own frame times and drawn offscreen for screenshots, layouts
//                and frame-time measurements, or shown in a window with --watch (scripted_run.cpp)
// Both give the program's exit status and print their messages as "hoopsiege: ...".
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_options.h"

namespace hs::game {
struct GameContent;
}

namespace hs::desktop {

// The content and the HUD font as the build baked it (tools/font_bake).
struct DesktopAssets {
  std::shared_ptr<const game::GameContent> content;
  std::vector<unsigned char> font;
};

// Prints "hoopsiege: `message`" on standard error and gives `status`.
int Fail(const std::string& message, int status);

int RunWindow(const DesktopOptions& o, const DesktopAssets& assets, const char* version,
              std::chrono::steady_clock::time_point started);
int RunScripted(const DesktopOptions& o, const DesktopAssets& assets);

}  // namespace hs::desktop
