// enemy_manager.h: the wave spawner's hub and the registry of living enemies.
//
// The level hands it the enemy templates and the spawn distance. Play starts the wave routine;
// a lost level stops spawning.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/singleton.h"

namespace hs::game {

class Enemy;

class EnemyManager : public Singleton<EnemyManager> {
 public:
  static constexpr std::string_view kTypeName = "EnemyManager";

  std::vector<TemplateRef> enemyList;
  int range = 0;
  std::vector<Ref<Enemy>> enemies;
  int waveCount = 0;
  int enemyCount = 0;

  void OnCreate() override;

 private:
  void OnPlayStarted();
  void OnPlayFailed();
};

}  // namespace hs::game
