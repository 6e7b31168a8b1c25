// enemy_bench: the cost of a frame with 300 enemies walking down the lane.
//
// 300 enemies of five templates (the melee and ranged dodgeball and football players and the hoop
// carrier) are made at random on the lane, x from -10 to 11 as the spawner draws it, over 600 units
// of its length: one enemy per 2 units, three times as dense as the densest wave of the content
// spawns them (5.5 units apart). They walk: their updates, their animation machines, their shapes
// re-read by physics at every step. The "WithQueries" benchmarks add 300 overlap-sphere queries per
// frame on the enemies' layer, one at each enemy's hit point with the bomb's blast radius from the
// content, as blasts made there would search. Every 600 frames the enemies that have come within 200
// of the wall are put a lane's length back, so that they keep walking however long the run.
//
// Argument level_scene: 0 runs the enemies in an engine with only the services they use (physics,
// animation, particles); 1 inside the whole level scene (managers, HUD, cameras, the level), waiting
// in its menu so that nothing else acts.
//
// Reported as simulated frames per second of one core and as a multiple of real time at 60 frames
// per second; the target is 6,000 frames per second (100 x real time) with the queries. allocs_per_frame
// counts heap allocations (alloc_hook.h) over the measured frames, which follow a warm-up of one walk
// down the whole lane: steady play, in which the engine allocates nothing (goal 0). Run from a
// Release build, pinned to one core:
//   taskset -c 0 ./bench/enemy_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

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

constexpr int kEnemies = 300;
constexpr float kLaneLength = 600;  // one enemy per 2 units: 3 times the densest designed wave
constexpr int kWarmUpFrames = 15000;  // about 250 s: the crowd's walk over the whole lane

std::shared_ptr<const GameContent> Content() {
  auto loaded = LoadContent(HS_CONTENT_DIR);
  if (auto* err = std::get_if<ContentError>(&loaded)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
  return std::make_shared<const GameContent>(std::get<GameContent>(std::move(loaded)));
}

struct Lane {
  Engine engine;
  std::vector<Ref<Enemy>> enemies;
  std::vector<const Transform*> hitPoints;
  PhysicsWorld* world = nullptr;
  uint32_t mask = 0;
  float radius = 0;

  // wholeGame: the level scene with every service; otherwise only what the enemies use (physics,
  // animation, particles) in an empty scene.
  Lane(const std::shared_ptr<const GameContent>& content, bool wholeGame) {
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
    for (int i = 0; i < kEnemies; ++i) {
      const Vec3 at{random.Range(-10.0f, 11.0f), 0, 240 + random.Range(0.0f, kLaneLength)};
      GameObject& o = engine.Instantiate(*kinds[static_cast<size_t>(i) % kinds.size()], at, Quat::Euler(0, 180, 0));
      enemies.emplace_back(o.GetComponent<Enemy>());
      hitPoints.push_back(enemies.back()->hitPoint.Get());  // nothing is destroyed during a run
    }
    // Their first frames, then one pass of the crowd down the whole lane, so that the physics grid
    // has made the cells of every stretch they walk (a cell, once made, is kept): what follows is
    // steady play.
    for (int i = 1; i <= kWarmUpFrames; ++i) {
      engine.Step(1.0f / 60);
      if (i % 600 == 0) KeepWalking();
    }
  }

  void KeepWalking() {
    for (const Ref<Enemy>& e : enemies) {
      Transform& t = e->transform();
      if (t.position().z < 200) t.Translate({0, 0, kLaneLength}, Space::World);
    }
  }

  // One query around each enemy's hit point, as a blast made there would search.
  int Query(std::vector<Collider*>& found) const {
    int n = 0;
    for (const Transform* hit : hitPoints) n += world->OverlapSphere(hit->position(), radius, mask, found);
    return n;
  }
};

void Report(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

void BM_EnemiesWalking(benchmark::State& state) {
  Lane lane(Content(), state.range(0) != 0);
  int64_t frame = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    lane.engine.Step(1.0f / 60);
    if (++frame % 600 == 0) lane.KeepWalking();
  }
  Report(state, bench::Allocations() - before);
}

void BM_EnemiesWalkingWithQueries(benchmark::State& state) {
  Lane lane(Content(), state.range(0) != 0);
  std::vector<Collider*> found;
  found.reserve(kEnemies);
  int64_t frame = 0;
  int64_t hits = 0;
  // One walk's cycle with the queries before measuring: their result storage grows to the crowd.
  for (int i = 1; i <= 600; ++i) {
    lane.engine.Step(1.0f / 60);
    hits += lane.Query(found);
  }
  lane.KeepWalking();
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    lane.engine.Step(1.0f / 60);
    hits += lane.Query(found);
    if (++frame % 600 == 0) lane.KeepWalking();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["shapes_per_query"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * kEnemies);
  Report(state, bench::Allocations() - before);
}

// Argument 0: the enemies' services alone; 1: the whole level scene around them.
BENCHMARK(BM_EnemiesWalking)->ArgName("level_scene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesWalkingWithQueries)->ArgName("level_scene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
