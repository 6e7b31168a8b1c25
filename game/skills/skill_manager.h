// skill_manager.h: the skill bars' hub. For now only the flag that stops the bars at a level's end.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs::game {

class SkillManager : public Singleton<SkillManager> {
 public:
  static constexpr std::string_view kTypeName = "SkillManager";
  bool isGameFinish = false;
};

}  // namespace hs::game
