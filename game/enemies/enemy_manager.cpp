#include "game/enemies/enemy_manager.h"

#include "game/core/game_manager.h"

namespace hs::game {

void EnemyManager::OnCreate() {
  GameManager* gm = GameManager::Instance();
  gm->OnGameStart.Subscribe(*this, [this] { OnPlayStarted(); });
  gm->OnGameFail.Subscribe(*this, [this] { OnPlayFailed(); });
}

void EnemyManager::OnPlayStarted() {}

void EnemyManager::OnPlayFailed() { StopAllRoutines(); }

}  // namespace hs::game
