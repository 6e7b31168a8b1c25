#include "game/enemies/enemy_manager.h"

#include <algorithm>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "platform/math/format.h"
#include "platform/ui/label.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

// Spawns the current wave one enemy at a time, then waits for the registry to empty. The routine
// belongs to the spawner and ends with it, so it may hold the raw pointer.
struct WaveRoutine {
  EnemyManager* m;
  int left = -1;  // enemies still to spawn; -1 before the first step

  Wait operator()() {
    const size_t w = static_cast<size_t>(m->waveCount);
    if (left < 0) {
      left = w < m->waveSpawnCount.size() ? m->waveSpawnCount[w] : 0;
      Trace& trace = m->engine().trace();
      if (trace.enabled()) trace.Emit("wave", {{"index", m->waveCount}, {"count", left}});
    }
    if (left > 0) {
      m->SpawnEnemy();
      --left;
      // The wait follows every spawn, the last one included.
      return Wait::Seconds(w < m->waveSpawnTime.size() ? m->waveSpawnTime[w] : 0.0f);
    }
    // The end of a wave is found by looking, not by a notice from the dying enemy.
    if (!m->enemies.empty()) return Wait::Seconds(EnemyManager::kClearCheckSeconds);
    m->WaveCleared();
    return Wait::Done();
  }
};

// A barrel every 20 s; the state is tested before each wait, so a wait already running when the
// level ends still brings one more barrel.
struct BarrelRoutine {
  EnemyManager* m;
  bool waited = false;

  Wait operator()() {
    if (waited) m->SpawnBarrelNow();
    const GameManager* gm = GameManager::Instance(m->engine());
    if (gm && gm->gameStatus == GameManager::GameStatus::FINISH) return Wait::Done();
    waited = true;
    return Wait::Seconds(EnemyManager::kBarrelSeconds);
  }
};

void EnemyManager::OnCreate() {
  GameManager* gm = GameManager::Instance(engine());
  gm->OnGameStart.Subscribe(*this, [this] { OnPlayStarted(); });
  gm->OnGameFail.Subscribe(*this, [this] { SetIdle(); });
}

void EnemyManager::OnPlayStarted() {
  SpawnWave();
  // The first level gets no barrels from the spawner (its tutorial brings one of its own).
  if (LevelManager* levels = LevelManager::Instance(engine()); levels && levels->Level() != 0) SpawnBarrel();
}

void EnemyManager::SpawnWave() { StartRoutine(WaveRoutine{this}); }

void EnemyManager::SpawnBarrel() { StartRoutine(BarrelRoutine{this}); }

void EnemyManager::SpawnEnemy() {
  Random& random = engine().random();
  const int k = random.Range(0, waveCount <= 1 ? 2 : 3);
  const float x = random.Range(kSpawnMinX, kSpawnMaxX);
  // The content check guarantees the templates a wave draws from.
  if (k >= static_cast<int>(enemyList.size()) || !enemyList[static_cast<size_t>(k)]) return;
  // Turned half round about the vertical, so that it faces -z: the wall.
  GameObject& obj = engine().Instantiate(*enemyList[static_cast<size_t>(k)], {x, 0, static_cast<float>(range)},
                                         Quat::Euler(0, 180, 0));
  Enemy* enemy = obj.GetComponent<Enemy>();
  if (!enemy) return;
  enemy->spawnId = ++nextSpawnId_;
  enemies.emplace_back(enemy);
  Trace& trace = engine().trace();
  if (trace.enabled()) {
    const Vec3 p = obj.transform().position();
    trace.Emit("spawn", {{"kind", enemy->KindName()},
                         {"template", std::string_view(obj.name)},
                         {"id", enemy->spawnId},
                         {"x", p.x},
                         {"z", p.z},
                         {"health", enemy->health},
                         {"wave", waveCount}});
  }
}

void EnemyManager::WaveCleared() {
  if (waveCount < static_cast<int>(waveSpawnCount.size()) - 1) {
    ++waveCount;
    UIManager* ui = UIManager::Instance(engine());
    ui->NewWaveTextAnim();
    EconomyManager* economy = EconomyManager::Instance(engine());
    economy->SetCoin(economy->Coin() + kWaveBonus);
    // "/10" is fixed text, whatever the number of waves.
    if (WavePanel* panel = ui->wavePanel.Get()) {
      if (Label* text = panel->waveText.Get()) text->SetText("WAVE " + FormatInt(waveCount + 1) + "/10");
    }
    Ref<EnemyManager> self(this);
    nextWave_ = DelayedCall(*this, 0, [self] {
      if (EnemyManager* m = self.Get()) m->SpawnWave();
    });
  } else {
    checkEnemy_ = true;  // no bonus and no text after the last wave
  }
}

void EnemyManager::Update() {
  if (checkEnemy_ && enemies.empty()) {
    checkEnemy_ = false;
    GameManager::Instance(engine())->Success();
  }
}

void EnemyManager::SpawnBarrelNow() {
  const float x = engine().random().Range(kSpawnMinX, kSpawnMaxX);
  if (!barrel) return;
  // The barrel's z is always 90, whatever the spawn line of the level.
  engine().Instantiate(*barrel, {x, kBarrelHeight, kBarrelZ}, Quat::Euler(0, 90, 0));
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("barrel", {{"x", x}});
}

void EnemyManager::SetIdle() {
  StopAllRoutines();
  // A next wave already scheduled when the wall falls must not start either, and a last wave found
  // cleared in the frame the wall fell must not win the lost level.
  nextWave_.Kill();
  checkEnemy_ = false;
  const std::vector<Ref<Enemy>> registered = enemies;
  for (const Ref<Enemy>& ref : registered) {
    Enemy* e = ref.Get();
    if (!e) continue;
    e->Idle();
    Trace& trace = engine().trace();
    if (trace.enabled()) trace.Emit("idle", {{"id", e->spawnId}});
  }
}

void EnemyManager::Remove(const Enemy& enemy) {
  std::erase_if(enemies, [&](const Ref<Enemy>& r) { return r.Get() == &enemy; });
}

void WaveTable::OnCreate() {
  EnemyManager* m = EnemyManager::Instance(engine());
  m->waveSpawnCount = waveSpawnCount;
  m->waveSpawnTime = waveSpawnTime;
}

}  // namespace hs::game
