#include "app/sim/sim_runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "app/sim/sim_options.h"
#include "app/sim/state_dump.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"

namespace hs::sim {

namespace {

// An output stream that is a file, standard output, or nothing.
class Output {
 public:
  bool Open(const std::optional<std::string>& name, std::string& error) {
    if (!name) return true;
    if (*name == "-") {
      file_ = stdout;
      return true;
    }
    file_ = std::fopen(name->c_str(), "wb");
    owned_ = file_ != nullptr;
    if (!file_) error = "cannot write '" + *name + "'";
    return file_ != nullptr;
  }
  ~Output() {
    if (owned_) std::fclose(file_);
    else if (file_) std::fflush(file_);
  }
  [[nodiscard]] bool IsOpen() const noexcept { return file_ != nullptr; }
  void WriteLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
  }

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
};

std::optional<std::string> ReadAll(const std::string& name) {
  std::FILE* f = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[8192];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  if (f != stdin) std::fclose(f);
  return text;
}

std::string MakeFreshSaveDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hoopsiege-sim-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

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

  std::vector<ScriptAction> actions;
  if (opts.script) {
    auto text = ReadAll(*opts.script);
    if (!text) return Fail("cannot read script '" + *opts.script + "'");
    auto script = ParseScript(*text, *opts.script == "-" ? "stdin" : *opts.script);
    if (auto* err = std::get_if<ScriptError>(&script)) return Fail("bad script: " + err->message);
    actions = std::get<std::vector<ScriptAction>>(std::move(script));
  }

  std::string error;
  Output trace;
  Output dump;
  if (!trace.Open(opts.trace, error) || !dump.Open(opts.dump, error)) return Fail(error);

  const std::string saveDir = opts.saveDir.value_or(MakeFreshSaveDir());
  if (saveDir.empty()) return Fail("cannot make a temporary save directory");

  Engine engine;
  engine.random().Seed(opts.seed);
  if (trace.IsOpen()) engine.trace().SetSink([&trace](std::string_view line) { trace.WriteLine(line); });
  game::GameSetup setup;
  setup.content = content;
  setup.saveDir = saveDir;
  game::InstallGame(engine, setup);

  ScriptPlayer player(std::move(actions));
  const double limit = opts.seconds.value_or(600.0);
  const float dt = static_cast<float>(opts.dt);
  // Real time is counted in whole frames so that it never drifts from frame * dt.
  for (int64_t frame = 0; !engine.quitRequested(); ++frame) {
    const double now = static_cast<double>(frame) * opts.dt;
    if (now >= limit - 1e-9) break;
    player.Feed(engine, now);
    engine.Step(dt);
  }

  if (dump.IsOpen()) dump.WriteLine(DumpState(engine));
  engine.Shutdown();
  return 0;
}

}  // namespace hs::sim
