// sim_bench: how fast the headless game runs the level scene.
//
// Each iteration steps the real game (the level scene with its managers and HUD, built from the
// repository's content) by one frame of 1/60 s. Reported as frames per second of real time and as a
// multiple of real time (frames per second / 60).
#include <benchmark/benchmark.h>

#include <memory>

#include "game/content/content.h"
#include "game/core/game_manager.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"

namespace {

std::shared_ptr<const hs::game::GameContent> Content() {
  auto loaded = hs::game::LoadContent(HS_CONTENT_DIR);
  if (auto* err = std::get_if<hs::game::ContentError>(&loaded)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
  return std::make_shared<const hs::game::GameContent>(std::get<hs::game::GameContent>(std::move(loaded)));
}

void RunLevelScene(benchmark::State& state, bool playing) {
  hs::Engine engine;
  hs::game::GameSetup setup;
  setup.content = Content();
  hs::game::InstallGame(engine, setup);
  engine.store().SetInt("level", 2);
  engine.LoadScene(hs::game::kLevelScene);
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  if (playing) hs::game::GameManager::Instance(engine)->StartGame();
  for (auto _ : state) engine.Step(1.0f / 60);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void BM_IdleLevelScene(benchmark::State& state) { RunLevelScene(state, false); }
void BM_PlayingLevelScene(benchmark::State& state) { RunLevelScene(state, true); }

BENCHMARK(BM_IdleLevelScene);
BENCHMARK(BM_PlayingLevelScene);

}  // namespace

BENCHMARK_MAIN();
