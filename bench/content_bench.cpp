// content_bench: what loading the content costs at start-up, in its two forms side by side.
//
//   LoadJson     the content folder through LoadContent: the files read, parsed and every rule
//                checked (the native programs' start)
//   ReadBaked    the same content from the file the build bakes (the browser's start)
//
// The ratio of the two in one run is the figure; both read their files from disk each time. Run
// from a Release build:
//   ./bench/content_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/content/baked_content.h"
#include "game/content/content.h"

namespace {

using namespace hs;

void Require(const std::variant<game::GameContent, game::ContentError>& loaded) {
  if (auto* err = std::get_if<game::ContentError>(&loaded)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
}

void LoadJson(benchmark::State& state) {
  for (auto _ : state) {
    auto loaded = game::LoadContent(HS_CONTENT_DIR);
    Require(loaded);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(LoadJson)->Unit(benchmark::kMillisecond);

void ReadBaked(benchmark::State& state) {
  for (auto _ : state) {
    auto loaded = game::ReadBakedContentFile(HS_BAKED_CONTENT);
    Require(loaded);
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(ReadBaked)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
