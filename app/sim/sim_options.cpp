#include "app/sim/sim_options.h"

#include <string_view>

#include "app/common/cli_args.h"
#include "app/common/exit_status.h"
#include "platform/math/parse_number.h"

namespace hs::sim {

const char* SimUsage() noexcept {
  static const std::string text = std::string(
      "usage: hoopsiege sim [options]\n"
      "Runs the game without a window: the boot scene, then the level scene, at a fixed frame time.\n"
      "  --save-dir DIR    the save directory, made when missing (default: a new empty temporary\n"
      "                    directory); one that cannot be written is bad input\n"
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
      "  --help, -h        show this text\n"
      "Options take their value as --name VALUE or --name=VALUE; -- ends the options.\n"
      "Script actions: tap (x, y), key (key), click (button), tapObject (kind: coin|barrel), quit;\n"
      "pointerDown/pointerMove/pointerUp (x, y), keyDown/keyUp (key), restart, screen (width, height).\n"
      "SIGINT or SIGTERM ends the run as its end would: the dump and the save are written.\n"
      "See docs/headless.md for the trace format and the button names.\n") + frontend::kExitStatusHelp;
  return text.c_str();
}

namespace {

constexpr frontend::OptionSpec kOptions[] = {
    {"--help", false},   {"--save-dir", true}, {"--seed", true},  {"--dt", true},      {"--script", true},
    {"--seconds", true}, {"--trace", true},    {"--dump", true},  {"--content", true},
};

}  // namespace

std::variant<SimOptions, OptionError> ParseSimOptions(const std::vector<std::string>& args) {
  auto read = frontend::ReadCommandLine(args, kOptions);
  if (auto* err = std::get_if<frontend::ArgError>(&read)) return OptionError{err->message};
  const frontend::ReadArgs& words = std::get<frontend::ReadArgs>(read);
  if (!words.operands.empty())
    return OptionError{"unexpected argument '" + words.operands[0] + "' (hoopsiege sim takes options only; try --help)"};
  SimOptions o;
  for (const frontend::ReadOption& opt : words.options) {
    const std::string_view a = opt.name;
    const std::string& v = opt.value;
    if (v.empty() && a != "--help" && a != "--save-dir") return OptionError{"option " + std::string(a) + " needs a value"};
    if (a == "--help") {
      o.help = true;
    } else if (a == "--save-dir") {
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
