#include "app/sim/sim_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/sim/fresh_save_dir.h"
#include "app/sim/outcome.h"
#include "app/sim/replay_check.h"
#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "app/sim/sim_options.h"
#include "app/sim/starting_save.h"
#include "app/sim/state_dump.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"

namespace hs::sim {

namespace {

// An output stream that is a file, standard output, or nothing. Every write is checked and so is
// the close, so that a full disk or /dev/full makes the run fail instead of leaving a short file.
class Output {
 public:
  explicit Output(const char* what) : what_(what) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { (void)Close(); }

  bool Open(const std::optional<std::string>& name, std::string& error) {
    if (!name) return true;
    name_ = *name;
    if (*name == "-") {
      file_ = stdout;
      return true;
    }
    file_ = std::fopen(name->c_str(), "wb");
    owned_ = file_ != nullptr;
    if (!file_) error = "cannot write the " + std::string(what_) + " to '" + *name + "' (" + std::strerror(errno) + ")";
    return file_ != nullptr;
  }
  [[nodiscard]] bool IsOpen() const noexcept { return file_ != nullptr; }
  void WriteLine(std::string_view line) {
    if (error_ != 0) return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
      error_ = errno ? errno : EIO;
  }
  // Flushes and closes; gives "" or what went wrong with every write so far.
  [[nodiscard]] std::string Close() {
    if (!file_) return problem_;
    errno = 0;
    if (std::fflush(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    if (owned_ && std::fclose(file_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
    file_ = nullptr;
    if (error_ != 0) {
      problem_ = "cannot write the " + std::string(what_) + " to '" + name_ + "' (" + std::strerror(error_) + ")";
    }
    return problem_;
  }

 private:
  const char* what_;
  std::string name_;
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  int error_ = 0;
  std::string problem_;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "hoopsiege sim: %s\n", message.c_str());
  return 2;
}

}  // namespace

int RunSim(const std::vector<std::string>& args, const std::string& defaultContentDir) {
  auto parsed = ParseSimOptions(args);
  if (auto* err = std::get_if<OptionError>(&parsed)) return Fail(err->message);
  const SimOptions opts = std::get<SimOptions>(parsed);
  if (opts.help) {
    std::fputs(SimUsage(), stdout);
    return 0;
  }

  // Everything that can be wrong with the input is found before the save directory is touched.
  auto loaded = game::LoadContent(opts.content.value_or(defaultContentDir));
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

  std::string error;
  Output trace("trace");
  Output dump("dump");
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
  for (int64_t frame = 1; !engine.quitRequested(); ++frame) {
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
  const int status = ReportReplay("hoopsiege sim", replay, engine, analytics);
  engine.Shutdown();
  // A save the disk still refuses at the end is lost; the store has said so, the status says it too.
  const bool saved = engine.store().Close();
  for (Output* out : {&trace, &dump}) {
    if (std::string problem = out->Close(); !problem.empty()) {
      std::fprintf(stderr, "hoopsiege sim: %s\n", problem.c_str());
      return 1;
    }
  }
  return saved ? status : 1;
}

}  // namespace hs::sim
