// upgrade_manager.h: where the bought upgrades meet the game.
//
// Three values that the upgrade buttons write (on creation and after each purchase) and that the
// shooters, the HUD and the skill bars read. Starts at the values content gives.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs::game {

class UpgradeManager : public Singleton<UpgradeManager> {
 public:
  static constexpr std::string_view kTypeName = "UpgradeManager";
  float damageValue = 0;  // added to a shooter's ball damage when it is shown
  float hpValue = 0;      // added to the wall's health at the start of play
  float rateValue = 0;    // seconds taken off every skill bar period
};

}  // namespace hs::game
