#include "app/desktop/desktop_options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "app/common/cli_args.h"
#include "app/common/exit_status.h"

namespace hs::desktop {

namespace {

// Writes w and h only after both halves pass, so a rejected size leaves the caller's values as
// they were.
bool ParseSize(const std::string& s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long a = std::strtol(s.c_str(), &end, 10);
  // The first number must end exactly at the 'x', which rejects "12ax720". For "x720" no digits
  // are read and end still equals the position of the 'x', so that case falls to the range check
  // below with a = 0.
  if (end != s.c_str() + x) return false;
  const long b = std::strtol(s.c_str() + x + 1, &end, 10);
  // A missing height, as in "1280x", reads as 0 and fails the minimum. The upper bound also makes
  // the casts to int lossless.
  if (*end != '\0' || a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// The options and whether each takes a value.
constexpr frontend::OptionSpec kOptions[] = {
    {"--help", false},     {"--version", false},      {"--fullscreen", false}, {"--show-fps", false},
    {"--first-frame", false}, {"--bench", false},     {"--watch", false},      {"--save-dir", true},
    {"--content", true},   {"--script", true},        {"--screenshot", true},  {"--layout", true},
    {"--size", true},      {"--seconds", true},       {"--seed", true},        {"--render-scale", true},
    {"--record", true}};

// A word where an option was expected: a command given after the options, or none at all.
DesktopOptionError Unexpected(const std::string& word) {
  if (word == "sim" || word == "autoplay")
    return {"the command '" + word + "' comes first: hoopsiege " + word + " [options] (try --help)"};
  return {"unknown command '" + word + "' (the commands are sim and autoplay; try --help)"};
}

std::optional<std::string> SetValue(DesktopOptions& o, std::string_view a, const std::string& v) {
  // The window's own lines go to standard output, so it cannot carry a picture, a layout or a recording.
  if (v == "-" && (a == "--record" || a == "--screenshot" || a == "--layout"))
    return std::string(a) + ": give a file name (- would mix it with the lines the program prints on standard output)";
  if (a == "--save-dir") o.saveDir = v;
  else if (a == "--content") o.content = v;
  else if (a == "--script") o.script = v;
  else if (a == "--screenshot") o.screenshot = v;
  else if (a == "--layout") o.layout = v;
  else if (a == "--record") o.record = v;
  else if (a == "--size") {
    if (!ParseSize(v, o.width, o.height)) return "--size takes WIDTHxHEIGHT between 64 and 8192, not '" + v + "'";
  } else if (a == "--render-scale") {
    char* end = nullptr;
    const double s = std::strtod(v.c_str(), &end);
    if (*end != '\0' || !(s >= 0.25 && s <= 1)) return "--render-scale takes a number from 0.25 to 1, not '" + v + "'";
    o.renderScale = static_cast<float>(s);
  } else if (a == "--seconds") {
    char* end = nullptr;
    const double s = std::strtod(v.c_str(), &end);
    if (*end != '\0' || !(s > 0) || s > 36000) return "--seconds takes a number in (0, 36000], not '" + v + "'";
    o.seconds = s;
  } else {
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    if (*end != '\0' || errno || v[0] == '-') return "--seed takes a whole number, not '" + v + "'";
    o.seed = n;
    o.seedGiven = true;
  }
  return std::nullopt;
}

}  // namespace

std::variant<DesktopOptions, DesktopOptionError> ParseDesktopOptions(const std::vector<std::string>& args) {
  auto read = frontend::ReadCommandLine(args, kOptions);
  if (auto* err = std::get_if<frontend::ArgError>(&read)) return DesktopOptionError{err->message};
  const frontend::ReadArgs& words = std::get<frontend::ReadArgs>(read);
  if (!words.operands.empty()) return Unexpected(words.operands[0]);
  DesktopOptions o;
  for (const frontend::ReadOption& opt : words.options) {
    const std::string_view a = opt.name;
    if (a == "--help") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--show-fps") o.showFps = true;
    else if (a == "--first-frame") o.firstFrame = true;
    else if (a == "--bench") o.bench = true;
    else if (a == "--watch") o.watch = true;
    else if (opt.value.empty()) return DesktopOptionError{"option " + std::string(a) + " needs a value"};
    else if (std::optional<std::string> error = SetValue(o, a, opt.value)) return DesktopOptionError{*error};
  }
  if (o.record && o.scripted()) return DesktopOptionError{"--record records a game played in the window; it cannot go with a scripted run"};
  if (o.watch && !o.script) return DesktopOptionError{"--watch shows a scripted run; give it --script FILE"};
  if (o.firstFrame && o.scripted()) return DesktopOptionError{"--first-frame times the window's start; it cannot go with a scripted run"};
  return o;
}

const char* DesktopUsage() noexcept {
  static const std::string text = std::string(
      "usage: hoopsiege [options]        play in a window\n"
      "       hoopsiege sim [options]    play headless (see `hoopsiege sim --help`)\n"
      "       hoopsiege autoplay [options]  bot players headless, a table per level\n"
      "                                  (see `hoopsiege autoplay --help`)\n"
      "\n"
      "  --save-dir DIR     where the save lives, made when missing (default: $HOOPSIEGE_SAVE_DIR,\n"
      "                     else $XDG_DATA_HOME/hoopsiege, else ~/.local/share/hoopsiege); a folder\n"
      "                     given here that cannot be written is bad input\n"
      "  --fullscreen       start full screen (F11 switches)\n"
      "  --show-fps         show the frame rate and frame time\n"
      "  --size WxH         the window's size (default: fits the screen, 9:16)\n"
      "  --render-scale S   draw the 3D scene at S (0.25 to 1) of the resolution, the HUD at full\n"
      "                     resolution (default: lowered and raised with the frame time in the\n"
      "                     window, 1 in scripted runs)\n"
      "  --content DIR      the content folder\n"
      "  --record FILE      record the game's inputs, seed, starting save and frame times as a\n"
      "                     replay script (hoopsiege --script FILE or hoopsiege sim --script FILE)\n"
      "  --seconds S        close the window after S seconds\n"
      "  --first-frame      close the window once its first frame is shown and print the time\n"
      "                     from start-up to it\n"
      "  --version          print the version\n"
      "  --help, -h         this text\n"
      "\n"
      "Scripted runs (no window shown; the frame time is fixed at 1/60 s):\n"
      "  --script FILE      play the input script (the headless program's format); - reads stdin\n"
      "  --seconds S        stop after S seconds\n"
      "  --screenshot FILE  draw the last frame at --size (default 540x960) into a PNG\n"
      "  --layout FILE      write where each HUD graphic was drawn in that frame (JSON)\n"
      "  --bench            draw every frame and print the median and 95th-percentile frame times\n"
      "  --seed N           seed of the random source (default 1; a recording brings its own)\n"
      "  --watch            show the run in a window at the script's pace (a replay as it was played)\n"
      "\n"
      "Options take their value as --name VALUE or --name=VALUE; -- ends the options.\n"
      "SIGINT (Ctrl-C) or SIGTERM closes the game as Quit does: the save and a recording are\n"
      "written whole.\n"
      "\n"
      "In the window: the mouse is the finger; N wins the level, E adds experience, L starts the\n"
      "normal skill bar, H and J make the stagger enemies flinch and throw, A plays the animation\n"
      "test. Esc or P opens and closes the pause overlay (Resume, Sound, Music, Restart level, Quit;\n"
      "the pause button on the screen during play does too), M mutes, F3 shows the frame rate, F11\n"
      "switches full screen, F12 saves a screenshot. Play pauses when the window loses focus.\n"
      "\n") + frontend::kExitStatusHelp;
  return text.c_str();
}

}  // namespace hs::desktop
