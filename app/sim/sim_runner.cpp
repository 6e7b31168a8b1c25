#include "app/sim/sim_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/common/cli_output.h"
#include "app/common/exit_status.h"
#include "app/common/save_dir_check.h"
#include "app/common/stop_signal.h"
#include "app/sim/fresh_save_dir.h"
#include "app/sim/outcome.h"
#include "app/sim/replay_check.h"
#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "app/sim/sim_options.h"
#include "app/sim/starting_save.h"
#include "app/sim/state_dump.h"
#include "game/content/baked_content.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"

namespace hs::sim {

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "hoopsiege sim: %s\n", message.c_str());
  return frontend::kExitBadInput;
}

// A folder is JSON content, loaded with every check; a file is content the build baked from one
// (baked_content.h), which gives the same game: the browser's form, played headless.
std::variant<game::GameContent, game::ContentError> LoadContentAt(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return game::ReadBakedContentFile(path);
  return game::LoadContent(path);
}

}  // namespace

int RunSim(const std::vector<std::string>& args, const std::string& defaultContentDir) {
  auto parsed = ParseSimOptions(args);
  if (auto* err = std::get_if<OptionError>(&parsed)) return Fail(err->message);
  const SimOptions opts = std::get<SimOptions>(parsed);
  if (opts.help) {
    std::fputs(SimUsage(), stdout);  // checked with the rest of standard output at the end
    return frontend::kExitDone;
  }

  // Everything that can be wrong with the input is found before the save directory is touched.
  auto loaded = LoadContentAt(opts.content.value_or(defaultContentDir));
  if (auto* err = std::get_if<game::ContentError>(&loaded)) return Fail("bad content: " + err->message);
  auto content = std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));

  LoadedScript script;
  if (opts.script) {
    auto read = LoadScript(*opts.script);
    if (auto* err = std::get_if<ScriptError>(&read)) return Fail(err->message);
    script = std::get<LoadedScript>(std::move(read));
  }
  const ReplaySetup& replay = script.replay;
  if (replay.seed && opts.seedGiven) return Fail("the script sets its own seed; leave out --seed");
  if (replay.HasFrames() && opts.dtGiven) return Fail("the script gives the time of each frame; leave out --dt");

  // A folder named on the command line is checked last of the input: the check makes it when missing.
  if (opts.saveDir) {
    if (std::string why = frontend::CheckSaveDir(*opts.saveDir, frontend::SaveDirUse::ReadWrite); !why.empty())
      return Fail(why);
  }

  std::string error;
  frontend::OutputFile trace("the trace");
  frontend::OutputFile dump("the dump");
  if (!trace.Open(opts.trace, error) || !dump.Open(opts.dump, error)) return Fail(error);

  // Only made when no directory is given; it goes when this function returns.
  std::optional<FreshSaveDir> fresh;
  if (!opts.saveDir) fresh.emplace("hoopsiege-sim");
  const std::string saveDir = opts.saveDir ? *opts.saveDir : fresh->path();
  if (saveDir.empty()) return Fail("cannot make a temporary save directory");

  if (replay.save) {
    if (std::string why = WriteStartingSave(saveDir, *replay.save); !why.empty()) return Fail(why);
  }

  Engine engine;
  engine.random().Seed(replay.seed.value_or(opts.seed));
  if (trace.IsOpen()) engine.trace().SetSink([&trace](std::string_view line) { trace.WriteLine(line); });
  game::GameSetup setup;
  setup.content = content;
  setup.saveDir = saveDir;
  game::InstallGame(engine, setup);
  AnalyticsLog analytics;
  analytics.Attach(engine);

  ScriptPlayer player(std::move(script.actions));
  // A recorded game runs exactly its own frames; otherwise 600 s unless told.
  const double limit = opts.seconds.value_or(replay.HasFrames() ? 1e300 : 600.0);
  const float fixedDt = static_cast<float>(opts.dt);
  const auto frames = static_cast<int64_t>(replay.frameTimes.size());
  double now = 0;
  // SIGINT and SIGTERM end the run here, and it ends as any run does: dump, shut down, save closed.
  for (int64_t frame = 1; !engine.quitRequested() && !frontend::StopRequested(); ++frame) {
    if (replay.HasFrames() && frame > frames) break;
    if (now >= limit - 1e-9) break;
    const float dt = replay.HasFrames() ? replay.frameTimes[static_cast<size_t>(frame - 1)] : fixedDt;
    player.Feed(engine, now, frame);
    engine.Step(dt);
    // Real time is counted in whole frames so that it never drifts from frame * dt; a recording's
    // frame times are summed in the order the recorder summed them.
    now = replay.HasFrames() ? now + static_cast<double>(dt) : static_cast<double>(frame) * opts.dt;
  }

  if (dump.IsOpen()) dump.WriteLine(DumpState(engine));
  // A replay stopped by a signal was not played to its end: there is nothing to compare.
  const int status = frontend::StopRequested() ? frontend::kExitDone : ReportReplay("hoopsiege sim", replay, engine, analytics);
  engine.Shutdown();
  // A save the disk still refuses at the end is lost; the store has said so, the status says it too.
  const bool saved = engine.store().Close();
  for (frontend::OutputFile* out : {&trace, &dump}) {
    if (std::string problem = out->Close(); !problem.empty()) {
      std::fprintf(stderr, "hoopsiege sim: %s\n", problem.c_str());
      return frontend::kExitFailed;
    }
  }
  return saved ? status : frontend::kExitFailed;
}

}  // namespace hs::sim
