// game_manager.h: the game state and its three events.
//
// The GameManager declares the start, the success and the failure of a level, reloads the level
// scene for a retry or for the next level, applies the device settings, and reports progress to the
// analytics sink. Other managers subscribe to OnGameStart, OnGameSuccess and OnGameFail; reactions
// run synchronously in subscription order (creation-time subscribers first, because a scene's
// components are all created before any of them starts).
//
// Neither Success nor Fail looks at the current state: each call sets FINISH and raises its event,
// so the developer key N wins in every state, before play and after a loss or a win too. The game's
// own callers guard themselves: the wall declares its failure once and never after a win (UIManager),
// and the spawner's success test is disarmed when the wall falls (EnemyManager).
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs::game {

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";

  // Stored as an int. Only MENU, PLAY and FINISH are ever assigned: both ends of a level set FINISH.
  enum class GameStatus { MENU = 0, PLAY = 1, PAUSED = 2, FAIL = 3, FINISH = 4, SUCCESS = 5 };

  GameStatus gameStatus = GameStatus::MENU;
  Event OnGameStart;
  Event OnGameSuccess;
  Event OnGameFail;
  int fps = 60;  // target frame rate, from content

  void StartGame();
  void Success();
  void Fail();
  void RestartLevel();
  void NextLevelRestart();

  void OnCreate() override;
  void OnStart() override;
  void Update() override;

  [[nodiscard]] static std::string_view StatusName(GameStatus s) noexcept;

 private:
  void SetStatus(GameStatus s);
  void ClearEventsAndReload();
};

}  // namespace hs::game
