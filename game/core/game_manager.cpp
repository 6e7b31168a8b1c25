#include "game/core/game_manager.h"

#include "game/core/economy_manager.h"
#include "game/core/level_manager.h"

namespace hs::game {

namespace {
constexpr std::string_view kFailReason = "Your wall was destroyed";
}

std::string_view GameManager::StatusName(GameStatus s) noexcept {
  switch (s) {
    case GameStatus::MENU: return "MENU";
    case GameStatus::PLAY: return "PLAY";
    case GameStatus::PAUSED: return "PAUSED";
    case GameStatus::FAIL: return "FAIL";
    case GameStatus::FINISH: return "FINISH";
    case GameStatus::SUCCESS: return "SUCCESS";
  }
  return "?";
}

void GameManager::SetStatus(GameStatus s) {
  gameStatus = s;
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("gameState", {{"state", StatusName(s)}});
}

void GameManager::OnCreate() {
  Clock& clock = engine().clock();
  clock.sleepTimeout = 1800;
  clock.vSyncCount = 0;
  clock.targetFrameRate = fps;
  SetStatus(GameStatus::MENU);
  engine().analytics().MainMenuLoaded();
}

void GameManager::OnStart() {
  // The stored index is 0-based; the reported level number is 1-based.
  engine().analytics().LevelStarted(LevelManager::Instance(engine())->Level() + 1);
}

void GameManager::Update() {
  // Developer shortcut: N declares success in every state.
  if (engine().input().GetKeyDown(Key::N)) Success();
}

void GameManager::StartGame() {
  SetStatus(GameStatus::PLAY);
  OnGameStart.Raise();
  engine().analytics().GameplayStarted();
}

void GameManager::Success() {
  SetStatus(GameStatus::FINISH);
  // The first level always ends with exactly 10 coins, whatever was collected.
  if (LevelManager::Instance(engine())->Level() == 0) EconomyManager::Instance(engine())->SetCoin(10);
  OnGameSuccess.Raise();
  engine().analytics().LevelCompleted();
}

void GameManager::Fail() {
  SetStatus(GameStatus::FINISH);
  engine().analytics().LevelFailed(kFailReason);
  OnGameFail.Raise();
}

void GameManager::RestartLevel() { ClearEventsAndReload(); }

void GameManager::NextLevelRestart() {
  // The index has already advanced on success: 2 means the player leaves the second level.
  if (LevelManager::Instance(engine())->Level() == 2) EconomyManager::Instance(engine())->SetCoin(0);
  ClearEventsAndReload();
}

void GameManager::ClearEventsAndReload() {
  engine().tweens().KillAll(false);
  // Clearing also stops a raise in progress, so no subscriber of this scene runs again.
  OnGameSuccess.Clear();
  OnGameFail.Clear();
  OnGameStart.Clear();
  engine().ReloadScene();
}

}  // namespace hs::game
