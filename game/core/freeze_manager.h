// freeze_manager.h: the freeze event every enemy listens to. Nothing in the game raises it yet.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs::game {

class FreezeManager : public Singleton<FreezeManager> {
 public:
  static constexpr std::string_view kTypeName = "FreezeManager";
  BoolEvent OnFreeze;  // true freezes, false thaws
};

}  // namespace hs::game
