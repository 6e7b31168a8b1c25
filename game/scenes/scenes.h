// scenes.h: the builders of the boot scene and the level scene.
#pragma once

#include <memory>

#include "game/content/content.h"
#include "platform/core/engine.h"

namespace hs::game {

void BuildBootScene(Engine& engine, const GameContent& content);
void BuildLevelScene(Engine& engine, const GameContent& content);

// The level templates (designed, then the random pool) made from content.
struct LevelTemplates {
  std::vector<TemplateRef> levels;
  std::vector<TemplateRef> randomLevels;
};
[[nodiscard]] LevelTemplates MakeLevelTemplates(const GameContent& content);

}  // namespace hs::game
