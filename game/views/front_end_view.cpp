#include "game/views/front_end_view.h"

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/scenes/game_setup.h"

namespace hs::game {

GameView ReadGameView(Engine& engine) {
  GameView v;
  if (engine.activeSceneIndex() != kLevelScene) return v;
  const auto* gm = engine.FindObjectOfType<GameManager>();
  const auto* lm = engine.FindObjectOfType<LevelManager>();
  if (!gm || !lm) return v;
  v.inLevel = true;
  v.playing = gm->gameStatus == GameManager::GameStatus::PLAY;
  v.finished = gm->gameStatus == GameManager::GameStatus::FINISH;
  v.level = engine.store().GetInt(LevelManager::kLevelKey, lm->level);
  return v;
}

bool RestartCurrentLevel(Engine& engine) {
  if (engine.activeSceneIndex() != kLevelScene) return false;
  auto* lm = engine.FindObjectOfType<LevelManager>();
  if (!lm) return false;
  lm->RestartLevel();
  return true;
}

}  // namespace hs::game
