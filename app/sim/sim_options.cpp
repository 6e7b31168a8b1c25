#include "app/sim/sim_options.h"

#include "platform/math/parse_number.h"

namespace hs::sim {

const char* SimUsage() noexcept {
  return "usage: hoopsiege sim [options]\n"
         "Runs the game without a window: the boot scene, then the level scene, at a fixed frame time.\n"
         "  --save-dir DIR    the save directory (default: a new empty temporary directory)\n"
         "  --seed N          seed of the random source (default 1)\n"
         "  --dt SECONDS      real seconds per frame, 0.0001 <= dt <= 0.25 (default 1/60)\n"
         "  --script FILE     input script, JSON lines {\"at\": SECONDS, \"do\": ACTION, ...}; - reads stdin.\n"
         "                    A recorded game (hoopsiege --record) replays with its own seed, save and\n"
         "                    frame times, and the run says if it ends otherwise than the recording\n"
         "  --seconds S       stop after S seconds of real time (default: when the script quits, or 600)\n"
         "  --trace FILE      write the event trace as JSON lines; - writes to stdout\n"
         "  --dump FILE       write the final state as JSON; - writes to stdout\n"
         "  --content PATH    the content folder (default: the one installed with the program), or the\n"
         "                    file the build bakes from one for the browser (build/*/assets/content.baked)\n"
         "  --help            show this text\n"
         "Script actions: tap (x, y), key (key), click (button), tapObject (kind: coin|barrel), quit;\n"
         "pointerDown/pointerMove/pointerUp (x, y), keyDown/keyUp (key), restart, screen (width, height).\n"
         "Exit status: 0 done (a replay ended as recorded), 1 a replay ended otherwise or an output\n"
         "could not be written, 2 bad input, 3 a recording without its outcome (not checked).\n"
         "See docs/headless.md for the trace format and the button names.\n";
}

std::variant<SimOptions, OptionError> ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    const bool takesValue = a == "--save-dir" || a == "--seed" || a == "--dt" || a == "--script" ||
                            a == "--seconds" || a == "--trace" || a == "--dump" || a == "--content";
    if (!takesValue) return OptionError{"unknown option '" + a + "' (try --help)"};
    if (i + 1 >= args.size()) return OptionError{"option " + a + " needs a value"};
    const std::string& v = args[++i];
    if (a == "--save-dir") {
      if (v.empty()) return OptionError{"--save-dir: the directory name is empty"};
      o.saveDir = v;
    } else if (a == "--seed") {
      if (!ParseWholeNumber(v, o.seed)) return OptionError{"--seed: '" + v + "' is not a whole number >= 0"};
      o.seedGiven = true;
    } else if (a == "--dt") {
      // The floor keeps a run finite: at 1e-300 s a frame, ten seconds would never end.
      if (!ParseDecimal(v, o.dt) || o.dt < kMinDt || o.dt > kMaxDt)
        return OptionError{"--dt: '" + v + "' is not a number of seconds in [0.0001, 0.25]"};
      o.dtGiven = true;
    } else if (a == "--seconds") {
      double s = 0;
      if (!ParseDecimal(v, s) || s < 0) return OptionError{"--seconds: '" + v + "' is not a number >= 0"};
      o.seconds = s;
    } else if (a == "--script") {
      o.script = v;
    } else if (a == "--trace") {
      o.trace = v;
    } else if (a == "--dump") {
      o.dump = v;
    } else {
      o.content = v;
    }
  }
  return o;
}

}  // namespace hs::sim
