// enemy_manager.h: the wave spawner and the registry of living enemies.
//
// The level hands the spawner its enemy templates, the z of its spawn line and its wave table when
// it is created. When play starts the spawner runs the waves: each enemy of the current wave is
// made at a random x in [-10, 11] on the spawn line, facing the wall, then the spawner waits the
// wave's spawn time (also after the last one). Once every enemy has left the registry (tested every
// 0.3 s), it pays 50 coins, shows the new-wave banner, writes "WAVE n/10" and starts the next wave;
// after the last wave it declares success on the frame after the registry has emptied. Beside the
// waves it rolls a barrel every 20 s (not on the first level). A lost level stops both routines and
// sets every registered enemy idle.
//
// The registry `enemies` is in spawn order; every kind that dies removes itself in its Die. The
// shooters pick their targets from it.
//
// Trace events (when the trace is on): "wave" when a wave starts, "spawn" for each enemy, "barrel"
// for each barrel, "idle" for each enemy set idle.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/singleton.h"

namespace hs::game {

class Enemy;

class EnemyManager : public Singleton<EnemyManager> {
 public:
  static constexpr std::string_view kTypeName = "EnemyManager";
  static constexpr float kSpawnMinX = -10, kSpawnMaxX = 11;  // both ends can come up
  static constexpr double kClearCheckSeconds = 0.3;
  static constexpr float kWaveBonus = 50;
  static constexpr double kBarrelSeconds = 20;
  static constexpr float kBarrelHeight = 1.65f, kBarrelZ = 90;

  std::vector<Ref<Enemy>> enemies;  // the living enemies, in spawn order
  std::vector<TemplateRef> enemyList;  // 0 and 1 from the first wave on, 2 from wave index 2 on
  std::vector<int> waveSpawnCount;     // enemies per wave; its length is the number of waves
  std::vector<float> waveSpawnTime;    // seconds after each spawn, per wave
  int waveCount = 0;                   // the current wave index
  int enemyCount = 0;                  // enemies killed in this level
  int range = 0;                       // z of the spawn line
  TemplateRef barrel;                  // the explosive barrel, set by the scene's builder

  // Starts the routine that spawns the current wave and waits for it to be cleared.
  void SpawnWave();
  // The reaction to a lost level: no more spawns or barrels, every registered enemy idle.
  void SetIdle();
  [[nodiscard]] int TakeWaveCount() const noexcept { return waveCount; }
  // Takes a dying enemy out of the registry.
  void Remove(const Enemy& enemy);
  // The last wave has been cleared and the success test waits for an empty registry.
  [[nodiscard]] bool successArmed() const noexcept { return checkEnemy_; }

  void OnCreate() override;
  void Update() override;

 private:
  friend struct WaveRoutine;
  friend struct BarrelRoutine;

  void SpawnBarrel();
  void OnPlayStarted();
  void SpawnEnemy();
  void SpawnBarrelNow();
  void WaveCleared();

  bool checkEnemy_ = false;
  int nextSpawnId_ = 0;
  Tween nextWave_;  // the call that starts the next wave at the tweens' next update
};

// On the root of a level template: hands the level's wave table to the spawner on creation, as the
// Level component hands the templates and the spawn line.
class WaveTable : public Component {
 public:
  std::vector<int> waveSpawnCount;
  std::vector<float> waveSpawnTime;

  void OnCreate() override;
};

}  // namespace hs::game
