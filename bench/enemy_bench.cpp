// enemy_bench: the cost of a frame with 300 and with 3,000 enemies walking down the lane.
//
// Enemies of five templates (the melee and ranged dodgeball and football players and the hoop
// carrier) are made at random on the lane, x from -10 to 11 as the spawner draws it, one enemy per
// 2 units of its length (600 units for 300 enemies, 6,000 for 3,000): three times as dense as the
// densest wave of the content spawns them (5.5 units apart). They walk: their updates, their
// animation machines, their shapes re-read by physics at every step. The "WithQueries" benchmarks
// add one overlap-sphere query per enemy per frame on the enemies' layer, at each enemy's hit point
// with the bomb's blast radius from the content, as blasts made there would search. Every 600
// frames the enemies that have come within 200 of the wall are put a lane's length back, so that
// they keep walking however long the run.
//
// Arguments: level_scene 0 runs the enemies in an engine with only the services they use (physics,
// animation, particles); 1 inside the whole level scene (managers, HUD, cameras, the level), waiting
// in its menu so that nothing else acts. enemies: how many walk (the lane grows with them, so that
// each enemy has as many neighbours at either size).
//
// Reported as simulated frames per second of one core and as a multiple of real time at 60 frames
// per second; the target is 6,000 frames per second (100 x real time) with the queries at 300
// enemies. ns_per_enemy is the frame's time divided by the enemies. allocs_per_frame counts heap
// allocations (alloc_hook.h) over the measured frames, which follow a warm-up of 250 s of walking:
// steady play, in which the engine allocates nothing (goal 0).
//
// Growth/per_enemy steps a lane of 300 and one of 3,000 enemies (the services alone) in the same
// run, ten frames of the small one and one of the large one by turns, so that both see the same
// machine; per_enemy_ratio is the large lane's time per enemy over the small one's (goal 1.2: a
// crowd ten times larger costs ten times as much, not more).
//
// Run from a Release build, pinned to one core:
//   taskset -c 0 ./bench/enemy_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/alloc_hook.h"
#include "game/content/enemy_content.h"
#include "game/content/content.h"
#include "game/enemies/enemy.h"
#include "game/scenes/enemy_templates.h"
#include "game/scenes/game_setup.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace hs;
using namespace hs::game;

constexpr int kSmallCrowd = 300;
constexpr int kLargeCrowd = 3000;
constexpr float kUnitsPerEnemy = 2;  // of the lane's length: 3 times the densest designed wave
constexpr int kWarmUpFrames = 15000;  // about 250 s: the crowd's walk over a 600-unit lane

const std::shared_ptr<const GameContent>& Content() {
  static const std::shared_ptr<const GameContent> content = [] {
    auto loaded = LoadContent(HS_CONTENT_DIR);
    if (auto* err = std::get_if<ContentError>(&loaded)) {
      std::fprintf(stderr, "%s\n", err->message.c_str());
      std::abort();
    }
    return std::make_shared<const GameContent>(std::get<GameContent>(std::move(loaded)));
  }();
  return content;
}

struct Lane {
  Engine engine;
  std::vector<Ref<Enemy>> enemies;
  std::vector<const Transform*> hitPoints;
  std::vector<Collider*> found;
  PhysicsWorld* world = nullptr;
  uint32_t mask = 0;
  float radius = 0;
  float length = 0;
  int64_t frame = 0;
  int64_t hits = 0;

  // wholeGame: the level scene with every service; otherwise only what the enemies use (physics,
  // animation, particles) in an empty scene.
  Lane(const std::shared_ptr<const GameContent>& content, bool wholeGame, int count)
      : length(static_cast<float>(count) * kUnitsPerEnemy) {
    if (wholeGame) {
      GameSetup setup;
      setup.content = content;
      InstallGame(engine, setup);
      engine.store().SetInt("level", 2);
      engine.store().SetInt("FirstAttemp", 1);
      engine.LoadScene(kLevelScene);
      for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    } else {
      PhysicsWorld::Install(engine);
      engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
      (void)ParticleSystemsStep::Of(engine);
    }
    world = engine.GetSystem<PhysicsWorld>();
    mask = content->enemies->EnemyMask();
    radius = content->enemies->bombRadius;
    std::vector<TemplateRef> kinds;
    for (const char* name : {"Runner", "Thrower", "Linebacker", "Quarterback", "Hoop"})
      kinds.push_back(MakeEnemyTemplate(*content, *content->enemies->FindTemplate(name)));
    Random& random = engine.random();
    for (int i = 0; i < count; ++i) {
      const Vec3 at{random.Range(-10.0f, 11.0f), 0, 240 + random.Range(0.0f, length)};
      GameObject& o = engine.Instantiate(*kinds[static_cast<size_t>(i) % kinds.size()], at, Quat::Euler(0, 180, 0));
      enemies.emplace_back(o.GetComponent<Enemy>());
      hitPoints.push_back(enemies.back()->hitPoint.Get());  // nothing is destroyed during a run
    }
    found.reserve(static_cast<size_t>(count));
    // Their first frames, then 250 s of walking, so that the physics grid has made the cells of
    // every stretch they walk (a cell, once made, is kept): what follows is steady play.
    for (int i = 0; i < kWarmUpFrames; ++i) Step(false);
    // One walk's cycle with the queries: their result storage grows to the crowd.
    for (int i = 0; i < 600; ++i) Step(true);
  }

  // One frame, with one query per enemy when asked.
  void Step(bool queries) {
    engine.Step(1.0f / 60);
    if (queries) hits += Query();
    if (++frame % 600 == 0) KeepWalking();
  }

  void KeepWalking() {
    for (const Ref<Enemy>& e : enemies) {
      Transform& t = e->transform();
      if (t.position().z < 200) t.Translate({0, 0, length}, Space::World);
    }
  }

  // One query around each enemy's hit point, as a blast made there would search.
  int Query() {
    int n = 0;
    for (const Transform* hit : hitPoints) n += world->OverlapSphere(hit->position(), radius, mask, found);
    return n;
  }
};

using Clock = std::chrono::steady_clock;

[[nodiscard]] double Nanoseconds(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

void Report(benchmark::State& state, const Lane& lane, uint64_t allocations, Clock::duration elapsed) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
  state.counters["ns_per_enemy"] = Nanoseconds(elapsed) / (frames * static_cast<double>(lane.enemies.size()));
}

void RunLane(benchmark::State& state, bool queries) {
  Lane lane(Content(), state.range(0) != 0, static_cast<int>(state.range(1)));
  const int64_t hitsBefore = lane.hits;
  const uint64_t before = bench::Allocations();
  const auto start = Clock::now();
  for (auto _ : state) lane.Step(queries);
  const auto elapsed = Clock::now() - start;
  const uint64_t allocations = bench::Allocations() - before;
  benchmark::DoNotOptimize(lane.hits);
  if (queries)
    state.counters["shapes_per_query"] = static_cast<double>(lane.hits - hitsBefore) /
                                         static_cast<double>(state.iterations() * static_cast<int64_t>(lane.enemies.size()));
  Report(state, lane, allocations, elapsed);
}

void BM_EnemiesWalking(benchmark::State& state) { RunLane(state, false); }
void BM_EnemiesWalkingWithQueries(benchmark::State& state) { RunLane(state, true); }

// The two crowds by turns: ten frames of the small lane, then one of the large one (the same number
// of enemy-frames), each timed on its own.
void BM_PerEnemyGrowth(benchmark::State& state) {
  const bool queries = state.range(0) != 0;
  Lane small(Content(), false, kSmallCrowd);
  Lane large(Content(), false, kLargeCrowd);
  Clock::duration smallTime{}, largeTime{};
  constexpr int kSmallFrames = kLargeCrowd / kSmallCrowd;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kSmallFrames; ++i) small.Step(queries);
    const auto t1 = Clock::now();
    large.Step(queries);
    const auto t2 = Clock::now();
    smallTime += t1 - t0;
    largeTime += t2 - t1;
  }
  const auto frames = static_cast<double>(state.iterations());
  const double smallNs = Nanoseconds(smallTime) / (frames * kSmallFrames * kSmallCrowd);
  const double largeNs = Nanoseconds(largeTime) / (frames * kLargeCrowd);
  state.counters["small_ns_per_enemy"] = smallNs;
  state.counters["large_ns_per_enemy"] = largeNs;
  state.counters["per_enemy_ratio"] = largeNs / smallNs;
}

// Arguments: level_scene (0: the enemies' services alone; 1: the whole level scene around them),
// enemies.
BENCHMARK(BM_EnemiesWalking)
    ->ArgNames({"level_scene", "enemies"})
    ->ArgsProduct({{0, 1}, {kSmallCrowd, kLargeCrowd}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesWalkingWithQueries)
    ->ArgNames({"level_scene", "enemies"})
    ->ArgsProduct({{0, 1}, {kSmallCrowd, kLargeCrowd}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerEnemyGrowth)->Name("Growth/per_enemy")->ArgName("queries")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
