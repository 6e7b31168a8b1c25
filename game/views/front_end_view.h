// front_end_view.h: what the front ends read of the game, and the one game operation they offer.
//
// The pause overlay, the pause button, the wake lock and the recorder live in the front ends; they
// read the game's state here without creating any manager (a lookup through Instance() would make
// one in the boot scene). Restarting the level is the game's own restart, the one its retry button
// uses, so a restart from the pause overlay and one in a replay do the same thing.
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

struct GameView {
  bool inLevel = false;   // the level scene is loaded
  bool playing = false;   // the level is in play (state PLAY)
  bool finished = false;  // the level has ended (state FINISH)
  int level = -1;         // the stored 0-based level index, -1 outside the level scene
};

[[nodiscard]] GameView ReadGameView(Engine& engine);

// Restarts the level being played (LevelManager.RestartLevel); false outside the level scene.
bool RestartCurrentLevel(Engine& engine);

}  // namespace hs::game
