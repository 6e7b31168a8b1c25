// game_fixture.h: the real game in an engine, for tests of the game's rules.
//
// Builds the engine with the repository's content and an in-memory save (or one seeded with
// values), loads the level scene directly (the boot scene has its own tests) and steps frames of
// 1/60 s. Sounds go to a null back end whose record the tests read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace hs::game::testing {

inline std::shared_ptr<const GameContent> RepositoryContent() {
  static const std::shared_ptr<const GameContent> content = [] {
    auto loaded = LoadContent(HS_CONTENT_DIR);
    if (auto* err = std::get_if<ContentError>(&loaded)) {
      ADD_FAILURE() << err->message;
      return std::make_shared<const GameContent>();
    }
    return std::make_shared<const GameContent>(std::get<GameContent>(std::move(loaded)));
  }();
  return content;
}

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  // Installs the game with `content` (the repository's by default); call before LoadLevel.
  void Install(std::shared_ptr<const GameContent> content = RepositoryContent()) {
    engine.trace().SetSink([this](std::string_view line) { trace.emplace_back(line); });
    GameSetup setup;
    setup.content = std::move(content);
    InstallGame(engine, setup);
  }
  void LoadLevel() {
    if (engine.sceneCount() == 0) Install();
    engine.LoadScene(kLevelScene);
    Step(2);  // the load at the end of the first frame, the scene's first-frame steps in the second
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

  [[nodiscard]] const NullAudioBackend& sounds() {
    return static_cast<const NullAudioBackend&>(engine.GetSystem<AudioSystem>()->backend());
  }
  [[nodiscard]] int CountTrace(std::string_view needle) const {
    int n = 0;
    for (const std::string& line : trace) n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }

  // The trace's lines outlive the engine: its shutdown still runs hooks, and they may write.
  std::vector<std::string> trace;
  Engine engine;
};

}  // namespace hs::game::testing
