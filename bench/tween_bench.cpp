// tween_bench.cpp: cost of the tween system, beside tweeny as a peer.
//
//   Update/ours|tweeny/N   one frame of N live float tweens (quadratic-out ease, never ending);
//                          per_tween is the time per tween. Goal: ours at most half of tweeny's.
//   Allocs/...             heap allocations counted by the operator new hook (alloc_hook.h):
//                          per creation with warm pools (goal <= 1) and per frame (goal 0).
//   KillTarget/N           Kill(key) of one object's 4 tweens among N live ones; per_kill should
//                          not grow with N (goal: 64,000 costs at most twice 1,000).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/alloc_hook.h"
#include "platform/tween/tween.h"

#ifdef HS_HAVE_TWEENY
#include <tweeny/tweeny.h>
#endif

namespace {

using hs::Ease;
using hs::FieldAccessor;
using hs::TweenSystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLong = 1e6f;  // seconds: the tweens outlive every run

void PerItem(benchmark::State& state, const char* name, int64_t items) {
  state.SetItemsProcessed(state.iterations() * items);
  state.counters[name] = benchmark::Counter(static_cast<double>(items),
                                            benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

// ---- update cost --------------------------------------------------------------------------------

void BM_Update_Ours(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  TweenSystem tweens;
  tweens.defaultEase = Ease::OutQuad;
  for (size_t i = 0; i < n; ++i) tweens.To(FieldAccessor(values[i]), 1.0f, kLong);
  for (auto _ : state) {
    tweens.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  PerItem(state, "per_tween", static_cast<int64_t>(n));
}
BENCHMARK(BM_Update_Ours)->Name("Update/ours")->Arg(1000)->Arg(64000);

#ifdef HS_HAVE_TWEENY
void BM_Update_Tweeny(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> values(n, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  for (size_t i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000u).via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) values[i] = tweens[i].step(16);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  PerItem(state, "per_tween", static_cast<int64_t>(n));
}
BENCHMARK(BM_Update_Tweeny)->Name("Update/tweeny")->Arg(1000)->Arg(64000);
#endif

// ---- allocations --------------------------------------------------------------------------------

// The kinds of creation the game makes most: a tween with a completion and an update callback on
// an object's key, a delayed call, and a sequence of two tweens and a callback.
int MakeTypicalBatch(TweenSystem& tweens, std::vector<float>& values, int& hits) {
  int made = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    tweens.To(FieldAccessor(values[i]), 1.0f, 0.5f)
        .SetTarget(i + 1)
        .SetOwner(i + 1)
        .OnUpdate([&hits] { ++hits; })
        .OnComplete([&hits, &values, i] { hits += static_cast<int>(values[i]); });
    tweens.DelayedCall(0.25f, [&hits] { ++hits; });
    tweens.CreateSequence()
        .Append(tweens.To(FieldAccessor(values[i]), 2.0f, 0.25f))
        .Join(tweens.To(FieldAccessor(values[i]), 0.0f, 0.25f))
        .AppendCallback([&hits] { ++hits; })
        .SetTarget(i + 1);
    made += 5;  // two tweens, a delayed call, a sequence and its two tweens, counted as records
  }
  return made;
}

void BM_Allocs_PerCreation(benchmark::State& state) {
  std::vector<float> values(256, 0.0f);
  int hits = 0;
  TweenSystem tweens;
  MakeTypicalBatch(tweens, values, hits);  // warm the pools and the key tables
  tweens.Clear();
  uint64_t allocations = 0, created = 0;
  for (auto _ : state) {
    const uint64_t before = hs::bench::Allocations();
    created += static_cast<uint64_t>(MakeTypicalBatch(tweens, values, hits));
    allocations += hs::bench::Allocations() - before;
    state.PauseTiming();
    tweens.Clear();
    state.ResumeTiming();
  }
  state.counters["allocs_per_creation"] =
      static_cast<double>(allocations) / static_cast<double>(created ? created : 1);
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Allocs_PerCreation)->Name("Allocs/per_creation");

void BM_Allocs_PerStep(benchmark::State& state) {
  std::vector<float> values(1000, 0.0f);
  int hits = 0;
  TweenSystem tweens;
  uint64_t allocations = 0, steps = 0;
  for (auto _ : state) {
    // A frame in the life of a busy scene: the tweens of the batch run, complete and recycle.
    state.PauseTiming();
    MakeTypicalBatch(tweens, values, hits);
    state.ResumeTiming();
    for (int frame = 0; frame < 40; ++frame) {
      const uint64_t before = hs::bench::Allocations();
      tweens.Update(kFrame, kFrame);
      allocations += hs::bench::Allocations() - before;
      ++steps;
    }
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(steps ? steps : 1);
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Allocs_PerStep)->Name("Allocs/per_step");

#ifdef HS_HAVE_TWEENY
void BM_Allocs_TweenyPerCreation(benchmark::State& state) {
  uint64_t allocations = 0, created = 0;
  for (auto _ : state) {
    const uint64_t before = hs::bench::Allocations();
    auto t = tweeny::from(0.0f).to(1.0f).during(500u).via(tweeny::easing::quadraticOut);
    t.onStep([](float) { return false; });
    allocations += hs::bench::Allocations() - before;
    ++created;
    benchmark::DoNotOptimize(t);
  }
  state.counters["allocs_per_creation"] =
      static_cast<double>(allocations) / static_cast<double>(created ? created : 1);
}
BENCHMARK(BM_Allocs_TweenyPerCreation)->Name("Allocs/tweeny_per_creation");
#endif

// ---- kill by target -----------------------------------------------------------------------------

void BM_KillTarget(benchmark::State& state) {
  constexpr uint64_t kTargets = 64;  // objects killed per iteration
  constexpr int kPerTarget = 4;      // tweens per object
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> background(n, 0.0f), own(kTargets * kPerTarget, 0.0f);
  TweenSystem tweens;
  for (size_t i = 0; i < n; ++i)
    tweens.To(FieldAccessor(background[i]), 1.0f, kLong).SetTarget(1000 + i);
  for (auto _ : state) {
    state.PauseTiming();
    for (uint64_t k = 0; k < kTargets; ++k)
      for (int j = 0; j < kPerTarget; ++j)
        tweens.To(FieldAccessor(own[k * kPerTarget + static_cast<uint64_t>(j)]), 1.0f, 1.0f)
            .SetTarget(k + 1);
    state.ResumeTiming();
    for (uint64_t k = 0; k < kTargets; ++k) benchmark::DoNotOptimize(tweens.Kill(k + 1));
    state.PauseTiming();
    tweens.Flush();  // return the killed slots, as the next frame's sweep would
    state.ResumeTiming();
  }
  PerItem(state, "per_kill", static_cast<int64_t>(kTargets));
}
BENCHMARK(BM_KillTarget)->Name("KillTarget")->Arg(1000)->Arg(64000);

}  // namespace

BENCHMARK_MAIN();
