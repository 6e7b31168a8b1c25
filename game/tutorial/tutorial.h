// tutorial.h: the first level's guided steps and the second level's reminder.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs::game {

class Tutorial : public Singleton<Tutorial> {
 public:
  static constexpr std::string_view kTypeName = "Tutorial";
};

}  // namespace hs::game
