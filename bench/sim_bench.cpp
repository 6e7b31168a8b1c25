// sim_bench: how fast the headless game runs, and what it allocates per frame.
//
//   FullGame           the full-game scenario (tests/scenarios/field_full_game.scenario.jsonl): a fresh
//                      save plays the tutorial level and the next two levels to success, tapping coins
//                      and barrels, picking cards and buying an upgrade, through the same script
//                      player as `hoopsiege sim`, at 1/60 s a frame, the trace off and the save in
//                      memory. x_real_time is game seconds per second of wall time (goal: 2,000).
//   PlayingLevelScene  the level scene in play (stored level index 2), one frame per iteration: the
//                      skill cards are picked as soon as they are dealt and a finished level is
//                      started again, so every frame plays.
//   IdleLevelScene     the level scene waiting in its menu, one frame per iteration.
//
// Allocations are counted by the operator new hook (alloc_hook.h): allocs_per_frame over every
// frame, steady_allocs_per_frame over the steady frames only, those in which no object was made or
// destroyed and no scene was loaded (goal: 0; what a frame makes, a spawn or a thrown ball, may
// allocate). Run from a Release build:
//   ./bench/sim_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "bench/alloc_hook.h"
#include "game/content/content.h"
#include "game/core/game_manager.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"

namespace {

using namespace hs;

// As `hoopsiege sim` counts: real time in whole frames of 1/60 s (a double), each frame stepped
// by that time as a float.
constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kDt = static_cast<float>(kFrameSeconds);

std::shared_ptr<const game::GameContent> Content() {
  static const std::shared_ptr<const game::GameContent> content = [] {
    auto loaded = game::LoadContent(HS_CONTENT_DIR);
    if (auto* err = std::get_if<game::ContentError>(&loaded)) {
      std::fprintf(stderr, "%s\n", err->message.c_str());
      std::abort();
    }
    return std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
  }();
  return content;
}

// The full-game scenario's input script and length: its "do" lines and its "--seconds".
struct Scenario {
  std::vector<sim::ScriptAction> actions;
  double seconds = 0;
};

Scenario FullGameScenario() {
  std::ifstream in(HS_SCENARIO_DIR "/field_full_game.scenario.jsonl");
  std::string script;
  Scenario s;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) continue;  // comments
    if (j.contains("do")) script += line + "\n";
    if (j.contains("args") && j["args"].size() == 2 && j["args"][0] == "--seconds")
      s.seconds = std::stod(j["args"][1].get<std::string>());
  }
  auto parsed = sim::ParseScript(script, "field_full_game");
  if (auto* err = std::get_if<sim::ScriptError>(&parsed)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
  s.actions = std::get<std::vector<sim::ScriptAction>>(std::move(parsed));
  return s;
}

// Counts the allocations of each frame, and of the steady ones apart.
struct FrameAllocations {
  uint64_t frames = 0, allocations = 0, steadyFrames = 0, steadyAllocations = 0;

  void Step(Engine& engine) {
    const uint64_t made = engine.objectsMade(), gone = engine.objectsDestroyed();
    const int scene = engine.activeSceneIndex();
    const uint64_t before = bench::Allocations();
    engine.Step(kDt);
    const uint64_t n = bench::Allocations() - before;
    ++frames;
    allocations += n;
    if (made == engine.objectsMade() && gone == engine.objectsDestroyed() && scene == engine.activeSceneIndex()) {
      ++steadyFrames;
      steadyAllocations += n;
    }
  }
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["steady_frames_pct"] =
        frames ? 100.0 * static_cast<double>(steadyFrames) / static_cast<double>(frames) : 0;
  }
};

void BM_FullGame(benchmark::State& state) {
  const Scenario scenario = FullGameScenario();
  FrameAllocations counted;
  double gameSeconds = 0;
  for (auto _ : state) {
    Engine engine;
    engine.random().Seed(1);
    game::GameSetup setup;
    setup.content = Content();
    game::InstallGame(engine, setup);
    sim::ScriptPlayer player(scenario.actions);
    for (int64_t frame = 1; !engine.quitRequested(); ++frame) {
      const double now = static_cast<double>(frame - 1) * kFrameSeconds;
      if (now >= scenario.seconds - 1e-9) break;
      player.Feed(engine, now, frame);
      counted.Step(engine);
    }
    gameSeconds += scenario.seconds;
  }
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  counted.Report(state);
}

// The level scene of stored level index 2, loaded and past its first frames.
struct LevelScene {
  Engine engine;
  LevelScene() {
    game::GameSetup setup;
    setup.content = Content();
    game::InstallGame(engine, setup);
    engine.store().SetInt("level", 2);
    engine.LoadScene(game::kLevelScene);
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
  }
};

// What a player does between frames so that play goes on: starts play, picks the first card dealt,
// and starts a level again once it has ended.
void KeepPlaying(Engine& engine) {
  game::GameManager* gm = game::GameManager::Existing(engine);
  if (!gm) return;
  if (gm->gameStatus == game::GameManager::GameStatus::MENU) gm->StartGame();
  if (gm->gameStatus == game::GameManager::GameStatus::FINISH) {
    engine.store().SetInt("level", 2);
    engine.ReloadScene();
  }
  if (engine.clock().timeScale() == 0) (void)game::ClickButton(engine, "Card0");
}

void BM_PlayingLevelScene(benchmark::State& state) {
  LevelScene scene;
  FrameAllocations counted;
  for (auto _ : state) {
    KeepPlaying(scene.engine);
    counted.Step(scene.engine);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
  counted.Report(state);
}

void BM_IdleLevelScene(benchmark::State& state) {
  LevelScene scene;
  FrameAllocations counted;
  for (auto _ : state) counted.Step(scene.engine);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
  counted.Report(state);
}

BENCHMARK(BM_FullGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayingLevelScene);
BENCHMARK(BM_IdleLevelScene);

}  // namespace

BENCHMARK_MAIN();
