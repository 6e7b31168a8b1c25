// game_setup.h: puts the whole game into an engine: services, scenes, and the hooks the headless
// trace listens to.
//
// The build list has two scenes: 0 is the boot scene (the loader), 1 the level scene (managers,
// HUD, one level). InstallGame loads scene 0. The front ends (headless, desktop, browser) differ only
// in the options they pass.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/content/content.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace hs::game {

struct GameSetup {
  std::shared_ptr<const GameContent> content;
  std::string saveDir;   // empty: the store works in memory only
  // Makes the audio back end; none gives the null back end (headless: sounds go to the trace only).
  std::function<std::unique_ptr<AudioBackend>()> audioBackend;
};

inline constexpr int kBootScene = 0;
inline constexpr int kLevelScene = 1;

void InstallGame(Engine& engine, const GameSetup& setup);
// The engine systems: physics, animation, cameras, particles, audio.
void InstallServices(Engine& engine, const GameSetup& setup);

// Clicks the active, interactable button with this stable name (see docs/headless.md).
bool ClickButton(Engine& engine, std::string_view name);

}  // namespace hs::game
