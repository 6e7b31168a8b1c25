// store_bench: what saving costs the frame, and the headless dump's cost per stored key.
//
// BM_ScriptedLevelFrames plays the full-game scenario's script (tutorial and two levels, about 250
// store writes) on the real game four times in one run: writes:0 saves the old way (every set writes
// and syncs the file inside the frame), writes:1 hands each frame's changes to the writer thread,
// writes:2 and writes:3 keep the store in memory: what the same frames cost with no disk at all, the
// second of them a control for what the comparison finds by chance. Each frame is timed on its own.
// Counters of each run: the median frame, the longest, the longest that saved, and how many frames
// with and without a save took more than twice the median. The last run compares frame by frame (the
// runs are the same game): for each way of saving, the most a save added to a frame, and how many
// frames a save pushed over twice the median. The goal: none because of a save.
//
// BM_DumpStoredKeys times the headless program's state dump with 1,000 to 100,000 stored keys; the
// fitted complexity should read N or N log N (it was N^2: 9-13 s at 100,000 keys).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "app/sim/state_dump.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<const hs::game::GameContent> Content() {
  auto loaded = hs::game::LoadContent(HS_CONTENT_DIR);
  if (auto* err = std::get_if<hs::game::ContentError>(&loaded)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
  return std::make_shared<const hs::game::GameContent>(std::get<hs::game::GameContent>(std::move(loaded)));
}

std::vector<hs::sim::ScriptAction> FullGameScript() {
  std::ifstream in(HS_SCENARIO_DIR "/field_full_game.scenario.jsonl");
  std::string script;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("do")) script += line + "\n";
  }
  auto parsed = hs::sim::ParseScript(script, "full game");
  if (auto* err = std::get_if<hs::sim::ScriptError>(&parsed)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
  return std::get<std::vector<hs::sim::ScriptAction>>(std::move(parsed));
}

struct Peer {
  std::vector<double> fastest;  // per frame, over the iterations
  std::vector<bool> saves;      // whether the frame changed the store
};

std::map<long, Peer>& Peers() {
  static std::map<long, Peer> peers;
  return peers;
}

// Frame by frame against the run without a disk: what a save adds to the frame it happens in, and
// how many frames a save pushes over twice the median frame.
void CompareWithoutDisk(benchmark::State& state) {
  const Peer& memory = Peers()[2];
  std::vector<double> sorted = memory.fastest;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  state.counters["fastest_median_us"] = median;
  // The second run without a disk measures the noise: what "pushed over" counts by chance.
  for (const auto& [arg, name] : {std::pair{0L, "in_frame"}, std::pair{1L, "writer"}, std::pair{3L, "noise"}}) {
    const Peer& disk = Peers()[arg];
    if (disk.fastest.size() != memory.fastest.size()) {
      state.SkipWithError("the runs differ in frames: the game is not deterministic here");
      return;
    }
    double added = 0;
    int pushedOver = 0;
    for (std::size_t i = 0; i < disk.fastest.size(); ++i) {
      if (!disk.saves[i]) continue;
      added = std::max(added, disk.fastest[i] - memory.fastest[i]);
      pushedOver += disk.fastest[i] > 2 * median && memory.fastest[i] <= 2 * median;
    }
    state.counters[std::string(name) + "_max_added_us"] = added;
    state.counters[std::string(name) + "_saves_over_2x_median"] = pushedOver;
  }
}

// range(0): 0 saves inside the frame (every set writes), 1 hands the frame's changes to the writer,
// 2 and 3 keep the store in memory (no disk at all: what the same frames cost without saving; the
// second such run is the control for noise). The comparison is reported on the last run.
void BM_ScriptedLevelFrames(benchmark::State& state) {
  const auto timing = state.range(0) == 0 ? hs::KeyValueStore::WriteTiming::EverySet
                                          : hs::KeyValueStore::WriteTiming::FrameEnd;
  const bool onDisk = state.range(0) < 2;
  const auto content = Content();
  const auto script = FullGameScript();
  std::vector<double> all, saving, quiet;
  // The runs are the same game frame by frame (same script, same seed); each frame's fastest time
  // over the iterations filters out the machine's noise, so peers can be compared frame by frame.
  Peer& peer = Peers()[state.range(0)];
  peer.fastest.clear();
  peer.saves.clear();
  for (auto _ : state) {
    state.PauseTiming();
    std::string pattern = (fs::temp_directory_path() / "hs-store-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    state.ResumeTiming();
    {
      hs::Engine engine;
      engine.random().Seed(1);
      engine.store().SetWriteTiming(timing);
      hs::game::GameSetup setup;
      setup.content = content;
      if (onDisk) setup.saveDir = pattern;
      hs::game::InstallGame(engine, setup);
      hs::sim::ScriptPlayer player(script);
      constexpr double kDt = 1.0 / 60;
      for (std::size_t frame = 0; static_cast<double>(frame) * kDt < 526 && !engine.quitRequested(); ++frame) {
        const std::uint64_t changes = engine.store().ChangeCount();
        const auto start = std::chrono::steady_clock::now();
        player.Feed(engine, static_cast<double>(frame) * kDt, static_cast<int64_t>(frame) + 1);
        engine.Step(static_cast<float>(kDt));
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        all.push_back(us);
        const bool saved = engine.store().ChangeCount() != changes;
        (saved ? saving : quiet).push_back(us);
        if (peer.fastest.size() <= frame) {
          peer.fastest.push_back(us);
          peer.saves.push_back(saved);
        }
        peer.fastest[frame] = std::min(peer.fastest[frame], us);
      }
    }
    fs::remove_all(pattern);
  }
  std::vector<double> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double longestSave = saving.empty() ? 0 : *std::max_element(saving.begin(), saving.end());
  auto over = [median](const std::vector<double>& v) {
    return static_cast<double>(std::count_if(v.begin(), v.end(), [median](double us) { return us > 2 * median; }));
  };
  auto medianOf = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["median_us"] = median;
  state.counters["median_saving_us"] = medianOf(saving);
  state.counters["median_quiet_us"] = medianOf(quiet);
  state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
  state.counters["max_us"] = sorted.back();
  state.counters["max_saving_us"] = longestSave;
  state.counters["max_saving_x_median"] = longestSave / median;
  state.counters["saving_frames"] = static_cast<double>(saving.size());
  state.counters["saving_over_2x"] = over(saving);
  state.counters["quiet_over_2x_pct"] = 100.0 * over(quiet) / static_cast<double>(quiet.size());
  state.counters["saving_over_2x_pct"] = saving.empty() ? 0 : 100.0 * over(saving) / static_cast<double>(saving.size());
  if (state.range(0) == 3) CompareWithoutDisk(state);
}
BENCHMARK(BM_ScriptedLevelFrames)->ArgName("writes")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_DumpStoredKeys(benchmark::State& state) {
  hs::Engine engine;
  for (long i = 0; i < state.range(0); ++i) engine.store().SetInt("key" + std::to_string(i), static_cast<int>(i));
  for (auto _ : state) benchmark::DoNotOptimize(hs::sim::DumpState(engine));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DumpStoredKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
