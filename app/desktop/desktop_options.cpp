/*
 * Turns the argument list into one DesktopOptions value in a single left-to-right pass, then
 * checks the combinations. Flags just set a field; options that take a value consume the following
 * argument and, for numbers, convert and range-check it on the spot. The first bad argument ends
 * the parse, so a caller gets either a complete set of options or one error. When an option is
 * repeated, the later value replaces the earlier one.
 */
#include "app/desktop/desktop_options.h"

#include <cerrno>
#include <cstdlib>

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

}  // namespace

std::variant<DesktopOptions, DesktopOptionError> ParseDesktopOptions(const std::vector<std::string>& args) {
  DesktopOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value, so the loop does not read it again as an option. The reference a
    // still names the option itself, which the error messages and the chain of comparisons below
    // rely on.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--show-fps") o.showFps = true;
    else if (a == "--first-frame") o.firstFrame = true;
    else if (a == "--bench") o.bench = true;
    else if (a == "--watch") o.watch = true;
    else if (a == "--save-dir" || a == "--content" || a == "--script" || a == "--screenshot" || a == "--layout" || a == "--size" ||
             a == "--seconds" || a == "--seed" || a == "--render-scale" || a == "--record") {
      // An empty value is refused here, so the conversions below can count on at least one
      // character.
      if (!value(v) || v.empty()) return DesktopOptionError{"option " + a + " needs a value"};
      if (a == "--save-dir") o.saveDir = v;
      else if (a == "--content") o.content = v;
      else if (a == "--script") o.script = v;
      else if (a == "--screenshot") o.screenshot = v;
      else if (a == "--layout") o.layout = v;
      else if (a == "--record") o.record = v;
      else if (a == "--size") {
        if (!ParseSize(v, o.width, o.height))
          return DesktopOptionError{"--size takes WIDTHxHEIGHT between 64 and 8192, not '" + v + "'"};
      } else if (a == "--render-scale") {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        // The range is written as a negated "inside" test because strtod accepts "nan": every
        // comparison with NaN is false, so the negation rejects it.
        if (*end != '\0' || !(s >= 0.25 && s <= 1))
          return DesktopOptionError{"--render-scale takes a number from 0.25 to 1, not '" + v + "'"};
        o.renderScale = static_cast<float>(s);
      } else if (a == "--seconds") {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        // Here !(s > 0) catches NaN as well as zero and negatives, and the upper limit catches
        // "inf".
        if (*end != '\0' || !(s > 0) || s > 36000) return DesktopOptionError{"--seconds takes a number in (0, 36000], not '" + v + "'"};
        o.seconds = s;
      } else {
        // The final else stands for --seed. A new option added to the list of those taking a value
        // needs its own branch above, or its value would be parsed as a seed.
        char* end = nullptr;
        errno = 0;
        // strtoull reports overflow only through errno, which it never resets to 0 itself, hence
        // the clearing beforehand.
        const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the result, so "-1" would become
        // 18446744073709551615 without the check on the first character.
        if (*end != '\0' || errno || v[0] == '-') return DesktopOptionError{"--seed takes a whole number, not '" + v + "'"};
        o.seed = n;
        o.seedGiven = true;
      }
    } else {
      return DesktopOptionError{"unknown option '" + a + "' (try --help)"};
    }
  }
  // These checks wait until the loop is over so that the order of the options does not matter:
  // "--record f --bench" and "--bench --record f" fail alike.
  if (o.record && o.scripted()) return DesktopOptionError{"--record records a game played in the window; it cannot go with a scripted run"};
  if (o.watch && !o.script) return DesktopOptionError{"--watch shows a scripted run; give it --script FILE"};
  if (o.firstFrame && o.scripted()) return DesktopOptionError{"--first-frame times the window's start; it cannot go with a scripted run"};
  return o;
}

// Returns a string literal, so the caller must not free it. The limits quoted in the text are
// typed by hand and have to be changed together with the checks above.
const char* DesktopUsage() noexcept {
  return "usage: hoopsiege [options]        play in a window\n"
         "       hoopsiege sim [options]    play headless (see `hoopsiege sim --help`)\n"
         "       hoopsiege autoplay [options]  bot players headless, a table per level\n"
         "                                  (see `hoopsiege autoplay --help`)\n"
         "\n"
         "  --save-dir DIR     where the save lives (default: $HOOPSIEGE_SAVE_DIR, else\n"
         "                     $XDG_DATA_HOME/hoopsiege, else ~/.local/share/hoopsiege)\n"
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
         "  --help             this text\n"
         "\n"
         "Scripted runs (no window shown; the frame time is fixed at 1/60 s):\n"
         "  --script FILE      play the input script (the headless program's format)\n"
         "  --seconds S        stop after S seconds\n"
         "  --screenshot FILE  draw the last frame at --size (default 540x960) into a PNG\n"
         "  --layout FILE      write where each HUD graphic was drawn in that frame (JSON)\n"
         "  --bench            draw every frame and print the median and 95th-percentile frame times\n"
         "  --seed N           seed of the random source (default 1; a recording brings its own)\n"
         "  --watch            show the run in a window at the script's pace (a replay as it was played)\n"
         "\n"
         "In the window: the mouse is the finger; N wins the level, E adds experience, L starts the\n"
         "normal skill bar, H and J make the stagger enemies flinch and throw, A plays the animation\n"
         "test. Esc or P opens and closes the pause overlay (Resume, Sound, Music, Restart level, Quit;\n"
         "the pause button on the screen during play does too), M mutes, F3 shows the frame rate, F11\n"
         "switches full screen, F12 saves a screenshot. Play pauses when the window loses focus.\n";
}

}  // namespace hs::desktop
