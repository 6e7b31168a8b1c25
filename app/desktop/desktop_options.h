// desktop_options.h: the command line of the desktop program (`hoopsiege` with no subcommand).
//
// Parsing never prints or exits: it gives the options or one message naming the bad argument.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hs::desktop {

struct DesktopOptions {
  std::optional<std::string> saveDir;   // else $HOOPSIEGE_SAVE_DIR, $XDG_DATA_HOME/hoopsiege, ...
  bool fullscreen = false;
  bool showFps = false;
  // Play in the window and record the player's inputs into this file as a replay script.
  std::optional<std::string> record;
  bool help = false;
  bool version = false;
  std::optional<std::string> content;   // the content folder
  // Window size in screen units (before the monitor's content scale); 0 picks one from the monitor.
  int width = 0, height = 0;
  // A fixed render scale for the 3D scene; none: dynamic in the window, 1 in scripted runs.
  std::optional<float> renderScale;

  // Scripted runs: the game plays the input script at a fixed frame time with no window shown,
  // as `hoopsiege sim` does, and is drawn into an offscreen image of width x height.
  std::optional<std::string> script;      // a file of script actions (see docs/headless.md)
  std::optional<std::string> screenshot;  // write the last frame to this PNG
  std::optional<std::string> layout;      // write where each HUD graphic is drawn (JSON), for tests
  std::optional<double> seconds;          // stop after this much game-clock real time (a window: wall-clock)
  uint64_t seed = 1;
  bool seedGiven = false;
  bool bench = false;                     // draw every frame and report frame times
  bool watch = false;                     // show the scripted run in a window at its own pace
  [[nodiscard]] bool scripted() const { return script || screenshot || layout || bench; }
};

struct DesktopOptionError {
  std::string message;
};

[[nodiscard]] std::variant<DesktopOptions, DesktopOptionError> ParseDesktopOptions(const std::vector<std::string>& args);
[[nodiscard]] const char* DesktopUsage() noexcept;

}  // namespace hs::desktop
