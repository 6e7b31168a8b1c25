#include "app/autoplay/campaign.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/autoplay/bot_sight.h"
#include "app/common/cli_output.h"
#include "app/common/stop_signal.h"
#include "game/content/field_content.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "game/scenes/game_setup.h"

namespace hs::autoplay {

namespace fs = std::filesystem;

const char* OutcomeName(Outcome o) noexcept {
  switch (o) {
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    case Outcome::Stuck: return "stuck";
  }
  return "?";
}

namespace {

// How often the player looks at the screen: ten glances a second. Finer looks change nothing a
// reaction of half a second could show, and each look costs a walk over the HUD and the lane.
constexpr double kLookEvery = 0.1;
// Real seconds from an attempt's end to the next scene load after which the run is stopped: the
// result panel's count-up and the player's tap take a few.
constexpr double kNextAttemptSeconds = 60;

// A save directory of the run's own, removed when the run is over.
class TempSave {
 public:
  TempSave() {
    std::string pattern = (fs::temp_directory_path() / "hoopsiege-autoplay-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempSave() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempSave(const TempSave&) = delete;
  TempSave& operator=(const TempSave&) = delete;
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// The finger: a tap goes down in one frame and comes up in the next, where it went down.
class Finger {
 public:
  void BeforeFrame(Engine& engine, std::optional<Vec2> tap) {
    if (down_) {
      engine.input().QueuePointerUp(*down_);
      down_.reset();
    }
    if (tap) {
      // Traced like a script's tap, so a run's trace reads as `hoopsiege sim` would write it.
      if (engine.trace().enabled()) engine.trace().Emit("input", {{"do", "tap"}, {"x", tap->x}, {"y", tap->y}});
      engine.input().QueuePointerDown(*tap);
      down_ = tap;
    }
  }

 private:
  std::optional<Vec2> down_;
};

bool IsCardName(std::string_view path) {
  // ".../Card0/Name": the title on one of the three cards of the skill panel.
  return path.size() > 10 && path.substr(path.size() - 5) == "/Name" &&
         path.substr(path.size() - 10, 4) == "Card";
}

// Writes down the attempts and the hands dealt, from the game's state (the harness's view, not
// the player's).
class Recorder {
 public:
  Recorder(Engine& engine, const game::GameContent& content, const CampaignOptions& options, RunResult& result)
      : engine_(engine), content_(content), options_(options), result_(result) {
    // The analytics calls are the game's own report of a level's end; the trace hook stays.
    auto previous = engine.analytics().onEvent;
    engine.analytics().onEvent = [this, previous](std::string_view name, const std::string& fields) {
      if (previous) previous(name, fields);
      if (name == "level_completed") ending_ = Outcome::Won;
      else if (name == "level_failed") ending_ = Outcome::Lost;
    };
  }

  // Called after every frame, with the screen when the player has just looked at it. Gives false
  // once the run is over.
  bool AfterFrame(const ScreenView* view, double now) {
    if (view) NoteHands(*view);
    // Found again after each scene load; the handles read as empty once their scene is gone.
    if (!gameManager_) gameManager_ = Ref<game::GameManager>(game::GameManager::Existing(engine_));
    if (!levelManager_) levelManager_ = Ref<game::LevelManager>(game::LevelManager::Existing(engine_));
    game::GameManager* gm = gameManager_.Get();
    game::LevelManager* levels = levelManager_.Get();
    if (!gm || !levels) return now < options_.attemptSeconds;  // still booting
    if (levels->gameObject().id().Key() != levelManagerId_) BeginScene(*levels, now);
    if (gm->gameStatus == game::GameManager::GameStatus::PLAY && !playing_) BeginPlay(now);
    if (playing_ && !ended_) NoteWave(now);
    if (ending_ && !ended_) return EndAttempt(*ending_, now);
    if (!ended_ && now - sceneStart_ > options_.attemptSeconds) return EndAttempt(Outcome::Stuck, now);
    // After an ending the next attempt comes with a scene load: the player's tap on the result
    // panel's button, or the harness's move to the next level. A game that never offers it is a
    // fault of the game, and the run stops there instead of playing on for ever.
    if (ended_ && now - endedAt_ > kNextAttemptSeconds) {
      result_.error = "no next attempt was offered " + std::to_string(static_cast<int>(kNextAttemptSeconds)) +
                      " s after level " + std::to_string(current_.level + 1) + " ended";
      return false;
    }
    return true;
  }

 private:
  void BeginScene(game::LevelManager& levels, double now) {
    levelManagerId_ = levels.gameObject().id().Key();
    sceneStart_ = now;
    playing_ = false;
    ended_ = false;
    ending_.reset();
    current_ = Attempt{};
    current_.level = levels.Level();
    if (const game::Level* level = levels.CurrentLevel()) current_.levelName = level->gameObject().name;
    current_.random = current_.level >= levels.LevelCount();
    current_.number = current_.level == lastLevel_ ? attemptsHere_ + 1 : 1;
  }

  void BeginPlay(double now) {
    playing_ = true;
    playStart_ = now;
    lastWave_ = -1;
    enemyManager_ = Ref<game::EnemyManager>(game::EnemyManager::Existing(engine_));
    uiManager_ = Ref<game::UIManager>(game::UIManager::Existing(engine_));
    if (auto* ui = game::UIManager::Existing(engine_)) current_.wallMax = ui->WallHealth();
    if (auto* em = game::EnemyManager::Existing(engine_))
      current_.waves = static_cast<int>(em->waveSpawnCount.size());
    current_.coinsAtStart = engine_.store().GetFloat("Money", 0);
  }

  void NoteWave(double now) {
    auto* em = enemyManager_.Get();
    if (!em || em->waveCount == lastWave_) return;
    lastWave_ = em->waveCount;
    auto* ui = uiManager_.Get();
    current_.wallByWave.push_back(ui ? ui->WallHealth() : 0);
    current_.secondsByWave.push_back(static_cast<float>(now - playStart_));
  }

  bool EndAttempt(Outcome outcome, double now) {
    ended_ = true;
    endedAt_ = now;
    if (playing_) {
      auto* ui = uiManager_.Get();
      current_.wallByWave.push_back(ui ? ui->WallHealth() : 0);
      current_.secondsByWave.push_back(static_cast<float>(now - playStart_));
    }
    current_.outcome = outcome;
    current_.playSeconds = playing_ ? now - playStart_ : 0;
    if (auto* ui = game::UIManager::Existing(engine_)) current_.wallLeft = ui->WallHealth();
    if (auto* em = game::EnemyManager::Existing(engine_)) {
      current_.wave = em->waveCount + 1;
      current_.kills = em->enemyCount;
    }
    result_.attempts.push_back(current_);
    lastLevel_ = current_.level;
    attemptsHere_ = current_.number;
    if (outcome == Outcome::Won) {
      ++result_.levelsPlayed;
      return result_.levelsPlayed < options_.levels;
    }
    if (outcome == Outcome::Lost && current_.number < options_.attemptCap) return true;  // the player retries
    return GiveUp();
  }

  // The level is given up: on from a save at the next level, with the upgrades reset as a win
  // leaves them, or the run ends here.
  bool GiveUp() {
    result_.givenUp.push_back(current_.level);
    ++result_.levelsPlayed;
    if (options_.stopAtGiveUp || result_.levelsPlayed >= options_.levels) return false;
    KeyValueStore& store = engine_.store();
    store.SetInt(game::LevelManager::kLevelKey, current_.level + 1);
    if (content_.field)
      for (const game::UpgradeDef& u : content_.field->upgrades) store.SetInt(u.upgradeName + "level", 0);
    if (auto* levels = game::LevelManager::Existing(engine_)) levels->RestartLevel();
    return true;
  }

  void NoteHands(const ScreenView& view) {
    std::vector<std::string> names;
    for (const SeenLabel& l : view.labels)
      if (IsCardName(l.path) && !l.text.empty()) names.push_back(l.text);
    // A hand is dealt when the cards come into view; they stay in view until the panel closes.
    if (!names.empty() && !cardsShown_) result_.hands.push_back({current_.level, names});
    cardsShown_ = !names.empty();
  }

  Engine& engine_;
  Ref<game::GameManager> gameManager_;
  Ref<game::LevelManager> levelManager_;
  Ref<game::EnemyManager> enemyManager_;
  Ref<game::UIManager> uiManager_;
  int lastWave_ = -1;
  const game::GameContent& content_;
  const CampaignOptions& options_;
  RunResult& result_;
  std::optional<Outcome> ending_;
  uint64_t levelManagerId_ = 0;  // the level scene being watched (each load makes a new manager)
  bool playing_ = false, ended_ = false, cardsShown_ = false;
  double sceneStart_ = 0, playStart_ = 0, endedAt_ = 0;
  Attempt current_;
  int lastLevel_ = -1, attemptsHere_ = 0;
};

bool PrepareSave(const CampaignOptions& options, const std::string& dir, std::string& error) {
  if (!options.fromSave) return true;
  std::error_code ec;
  fs::copy(*options.fromSave, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) error = "cannot copy the save '" + *options.fromSave + "': " + ec.message();
  return !ec;
}

}  // namespace

RunResult PlayCampaign(std::shared_ptr<const game::GameContent> content, const CampaignOptions& options,
                       const Policy& policy, uint64_t seed) {
  const auto began = std::chrono::steady_clock::now();
  RunResult result;
  result.policy = std::string(policy.name);
  result.seed = seed;
  // A fresh save lives in memory: the store behaves the same, and many runs side by side do not
  // queue on the disk for every coin. A given save is copied to a directory of the run's own.
  std::optional<TempSave> save;
  if (options.fromSave) {
    save.emplace();
    if (save->path().empty()) {
      result.error = "cannot make a temporary save directory";
      return result;
    }
    if (!PrepareSave(options, save->path(), result.error)) return result;
  }

  frontend::OutputFile trace("the trace");
  if (!trace.Open(options.trace, result.error)) return result;
  Engine engine;
  engine.random().Seed(seed);
  if (trace.IsOpen()) engine.trace().SetSink([&trace](std::string_view line) { trace.WriteLine(line); });
  game::GameSetup setup;
  setup.content = content;
  setup.saveDir = save ? save->path() : std::string();
  game::InstallGame(engine, setup);
  if (options.fromLevel) {
    // A save that has been played before: the level index, and the first run behind it.
    engine.store().SetInt(game::LevelManager::kLevelKey, *options.fromLevel);
    engine.store().SetInt("FirstAttemp", 1);
  }

  Player player(policy, seed);
  Finger finger;
  Recorder recorder(engine, *content, options, result);
  const float dt = static_cast<float>(options.dt);
  const double limit = options.attemptSeconds * options.attemptCap * (options.levels + 1);
  // Real time is counted in whole frames so that it never drifts from frame * dt.
  // The player looks at what the last frame left on the screen, every kLookEvery seconds, and its
  // finger acts on what it saw; then the frame runs.
  ScreenReader reader(engine);
  ScreenView view = reader.Look();
  double nextLook = kLookEvery;
  bool fresh = true;
  for (int64_t frame = 1;; ++frame) {
    finger.BeforeFrame(engine, fresh ? player.Decide(view) : std::nullopt);
    engine.Step(dt);
    const double now = static_cast<double>(frame) * options.dt;
    fresh = now >= nextLook - 1e-9;
    if (fresh) {
      view = reader.Look();
      nextLook += kLookEvery;
    }
    if (!recorder.AfterFrame(fresh ? &view : nullptr, now)) break;
    if (frontend::StopRequested()) {
      result.error = std::string("stopped by ") + frontend::StopSignalName(frontend::StopSignal());
      break;
    }
    if (now > limit) {
      result.error = "the run went over its time limit";
      break;
    }
  }
  result.realSeconds = engine.clock().unscaledTime();
  result.taps = player.taps();
  result.misses = player.misses();
  engine.Shutdown();
  // The copy of a given save is thrown away, but a store that could not write it is a fault of the
  // run all the same (the store has said what it lost); a fresh save lives in memory and cannot fail.
  if (!engine.store().Close() && result.error.empty()) result.error = "the save could not be written at the end of the run";
  if (std::string problem = trace.Close(); !problem.empty() && result.error.empty()) result.error = problem;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return result;
}

}  // namespace hs::autoplay
