#include "app/sim/sim_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/sim/script.h"
#include "app/sim/sim_options.h"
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

// The save directory of a run without --save-dir: made fresh, and removed with everything in it
// when the run ends, so runs leave nothing behind in the temporary folder.
class FreshSaveDir {
 public:
  FreshSaveDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hoopsiege-sim-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  FreshSaveDir(const FreshSaveDir&) = delete;
  FreshSaveDir& operator=(const FreshSaveDir&) = delete;
  ~FreshSaveDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "hoopsiege sim: %s\n", message.c_str());
  return 2;
}

// Feeds the script's actions whose time has come into the engine before each frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

  void Feed(Engine& engine, double now) {
    for (Key k : keysToRelease_) engine.input().QueueKey(k, false);
    keysToRelease_.clear();
    if (pointerHeld_) {
      engine.input().QueuePointerUp(pointerAt_);
      pointerHeld_ = false;
    }
    while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) Apply(engine, actions_[next_++]);
  }
  [[nodiscard]] bool Done() const noexcept { return next_ >= actions_.size(); }

 private:
  void Tap(Engine& engine, Vec2 p) {
    engine.input().QueuePointerDown(p);
    pointerHeld_ = true;  // released on the next frame, like a quick touch
    pointerAt_ = p;
  }

  void Apply(Engine& engine, const ScriptAction& a) {
    Trace& trace = engine.trace();
    switch (a.kind) {
      case ScriptAction::Kind::Tap:
        if (trace.enabled()) trace.Emit("input", {{"do", "tap"}, {"x", a.point.x}, {"y", a.point.y}});
        Tap(engine, a.point);
        break;
      case ScriptAction::Kind::Key:
        if (trace.enabled()) trace.Emit("input", {{"do", "key"}, {"key", KeyName(a.key)}});
        engine.input().QueueKey(a.key, true);
        keysToRelease_.push_back(a.key);
        break;
      case ScriptAction::Kind::Click: {
        // The action is traced before its effects, so a trace reads in cause-and-effect order.
        if (trace.enabled()) trace.Emit("input", {{"do", "click"}, {"button", a.name}});
        if (!game::ClickButton(engine, a.name) && trace.enabled())
          trace.Emit("inputMissed", {{"do", "click"}, {"button", a.name}});
        break;
      }
      case ScriptAction::Kind::TapObject: {
        const std::optional<Vec2> at = game::ScreenPositionOfNearest(engine, a.name);
        if (trace.enabled()) {
          if (at) trace.Emit("input", {{"do", "tapObject"}, {"kind", a.name}, {"x", at->x}, {"y", at->y}});
          else trace.Emit("inputMissed", {{"do", "tapObject"}, {"kind", a.name}});
        }
        if (at) Tap(engine, *at);
        break;
      }
      case ScriptAction::Kind::Quit:
        if (trace.enabled()) trace.Emit("input", {{"do", "quit"}});
        engine.Quit();
        break;
    }
  }

  std::vector<ScriptAction> actions_;
  size_t next_ = 0;
  std::vector<Key> keysToRelease_;
  bool pointerHeld_ = false;
  Vec2 pointerAt_{};
};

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
    auto text = ReadScriptText(*opts.script);
    if (auto* err = std::get_if<ScriptError>(&text)) return Fail(err->message);
    auto script = ParseScript(std::get<std::string>(text), *opts.script == "-" ? "stdin" : *opts.script);
    if (auto* err = std::get_if<ScriptError>(&script)) return Fail("bad script: " + err->message);
    actions = std::get<std::vector<ScriptAction>>(std::move(script));
  }

  std::string error;
  Output trace("trace");
  Output dump("dump");
  if (!trace.Open(opts.trace, error) || !dump.Open(opts.dump, error)) return Fail(error);

  // Only made when no directory is given; it goes when this function returns.
  std::optional<FreshSaveDir> fresh;
  if (!opts.saveDir) fresh.emplace();
  const std::string saveDir = opts.saveDir ? *opts.saveDir : fresh->path();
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
  for (Output* out : {&trace, &dump}) {
    if (std::string problem = out->Close(); !problem.empty()) {
      std::fprintf(stderr, "hoopsiege sim: %s\n", problem.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace hs::sim
