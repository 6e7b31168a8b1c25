// damage_number_manager.h: floating numbers above targets in the world.
//
// Four kinds of number, each with its own popup style; every spawn shows the value at the target's
// position and follows the target while the popup lives. The popup removes itself.
#pragma once

#include <string_view>

#include "game/core/singleton.h"
#include "platform/effects/floating_number.h"

namespace hs::game {

class DamageNumberManager : public Singleton<DamageNumberManager> {
 public:
  static constexpr std::string_view kTypeName = "DamageNumberManager";

  PopupStyle moneyPrefab;
  PopupStyle damagePrefab;
  PopupStyle gemPrefab;
  PopupStyle bossDamage;

  void MoneySpawn(float value, Transform& target) { Spawn(moneyPrefab, value, target); }
  void TakeDamageSpawn(float value, Transform& target) { Spawn(damagePrefab, value, target); }
  void GemSpawn(float value, Transform& target) { Spawn(gemPrefab, value, target); }
  void DamageSpawn(float value, Transform& target) { Spawn(bossDamage, value, target); }

 private:
  void Spawn(const PopupStyle& style, float value, Transform& target);

  PopupSpawner spawner_;
};

}  // namespace hs::game
