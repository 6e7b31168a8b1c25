// main.cpp: the hoopsiege program.
//
//   hoopsiege [options]           the game in a portrait window (the desktop front end)
//   hoopsiege sim [options]       the game headless, driven by a script, writing a trace
//   hoopsiege autoplay [options]  bot players on the headless game, a table per level
//
// A build without GLFW has no window: there, `hoopsiege` alone plays the level headless for a few
// seconds and prints the trace.
//
// What the three share is done here once: SIGINT and SIGTERM stop a run the way its own end does
// (stop_signal.h), standard output is checked at the end (cli_output.h), and the exit statuses are
// one table (exit_status.h).
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/autoplay/autoplay_main.h"
#include "app/common/about.h"
#include "app/common/asset_paths.h"
#include "app/common/cli_args.h"
#include "app/common/cli_output.h"
#include "app/common/exit_status.h"
#include "app/common/save_dir_check.h"
#include "app/common/stop_signal.h"
#include "app/sim/sim_runner.h"
#ifdef HS_HAVE_DESKTOP
#include "app/desktop/desktop_app.h"
#include "app/desktop/desktop_options.h"
#endif

namespace {

// The program's data, found as asset_paths.h says: beside the executable once installed, else
// (unless the build left them out) where the source and build trees keep them.
#ifdef HS_BUILD_CONTENT_DIR
constexpr const char* kBuildContentDir = HS_BUILD_CONTENT_DIR;
constexpr const char* kBuildFont = HS_BUILD_FONT;
#else
constexpr const char* kBuildContentDir = "";
constexpr const char* kBuildFont = "";
#endif

hs::frontend::AssetPaths FindOwnAssets() {
  return hs::frontend::FindAssets({hs::frontend::RunningExecutable(), HS_DATA_FROM_BIN, kBuildContentDir, kBuildFont});
}

int BadInput(const std::string& message) {
  std::fprintf(stderr, "hoopsiege: %s\n", message.c_str());
  return hs::frontend::kExitBadInput;
}

int PrintVersion() {
  std::printf("hoopsiege %s\n%s\n", HS_VERSION, hs::frontend::kLicenceLine);
  return hs::frontend::kExitDone;
}

#ifdef HS_HAVE_DESKTOP
// The front end without a subcommand. What needs no window is answered here, before any window
// code runs: a bad option, --help, --version, and a --save-dir that cannot be used.
int RunFrontEnd(const std::vector<std::string>& args, const hs::frontend::AssetPaths& assets) {
  auto parsed = hs::desktop::ParseDesktopOptions(args);
  if (auto* err = std::get_if<hs::desktop::DesktopOptionError>(&parsed)) return BadInput(err->message);
  const hs::desktop::DesktopOptions& o = std::get<hs::desktop::DesktopOptions>(parsed);
  if (o.help) {
    std::fputs(hs::desktop::DesktopUsage(), stdout);
    return hs::frontend::kExitDone;
  }
  if (o.version) return PrintVersion();
  if (o.saveDir) {
    if (std::string why = hs::frontend::CheckSaveDir(*o.saveDir, hs::frontend::SaveDirUse::ReadWrite); !why.empty())
      return BadInput(why);
  }
  return hs::desktop::RunDesktop(args, assets, HS_VERSION);
}
#else
const char* Usage() {
  static const std::string text = std::string(
      "usage: hoopsiege [sim [options] | autoplay [options] | --help | --version]\n"
      "  (none)     play the level headless for a few seconds and print the trace (no window in\n"
      "             this build)\n"
      "  sim        run the game headless (see `hoopsiege sim --help`)\n"
      "  autoplay   bot players on the headless game (see `hoopsiege autoplay --help`)\n"
      "  --version  print the version\n"
      "  --help, -h show this text\n") + hs::frontend::kExitStatusHelp;
  return text.c_str();
}

int RunFrontEnd(const std::vector<std::string>& args, const hs::frontend::AssetPaths& assets) {
  static constexpr hs::frontend::OptionSpec kOptions[] = {{"--help", false}, {"--version", false}};
  auto read = hs::frontend::ReadCommandLine(args, kOptions);
  if (auto* err = std::get_if<hs::frontend::ArgError>(&read)) return BadInput(err->message);
  const hs::frontend::ReadArgs& words = std::get<hs::frontend::ReadArgs>(read);
  if (!words.operands.empty())
    return BadInput("unknown command '" + words.operands[0] + "' (the commands are sim and autoplay; try --help)");
  for (const hs::frontend::ReadOption& option : words.options) {
    if (option.name == "--help") {
      std::fputs(Usage(), stdout);
      return hs::frontend::kExitDone;
    }
  }
  if (!words.options.empty()) return PrintVersion();
  std::puts("hoopsiege: no window in this build; playing the level headless (see `hoopsiege --help`)");
  const std::string content = assets.content.string();
  return hs::sim::RunSim({"--trace", "-", "--script", content + "/demo.jsonl"}, content);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  hs::frontend::InstallStopHandlers();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const hs::frontend::AssetPaths assets = FindOwnAssets();
  const std::string command = args.empty() ? "" : args[0];
  const std::vector<std::string> rest = args.empty() ? args : std::vector<std::string>(args.begin() + 1, args.end());
  const char* program = "hoopsiege";
  int status = 0;
  if (command == "sim") {
    program = "hoopsiege sim";
    status = hs::sim::RunSim(rest, assets.content.string());
  } else if (command == "autoplay") {
    program = "hoopsiege autoplay";
    status = hs::autoplay::RunAutoplay(rest, assets.content.string());
  } else {
    status = RunFrontEnd(args, assets);
  }
  status = hs::frontend::FinishStandardOutput(status, program);
  if (hs::frontend::StopRequested())
    std::fprintf(stderr, "%s: stopped by %s\n", program, hs::frontend::StopSignalName(hs::frontend::StopSignal()));
  return hs::frontend::EndByStopSignal(status);
}
