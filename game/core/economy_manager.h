// economy_manager.h: the coin balance, persisted as a float under "Money".
//
// Every gain, charge and reset goes through SetCoin, which clamps at zero, writes the HUD's coin
// label, persists at once and raises OnCoinChange (the upgrade buttons grey themselves on it).
// The level scene's builder hands the manager that label.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs {
class Label;
}  // namespace hs

namespace hs::game {

class EconomyManager : public Singleton<EconomyManager> {
 public:
  static constexpr std::string_view kTypeName = "EconomyManager";
  static constexpr std::string_view kMoneyKey = "Money";

  float currentCoin = 0;  // kept for the designer; nothing reads it
  Ref<Label> coinText;    // the HUD's balance
  Event OnCoinChange;

  // The balance as the store holds it (0 when nothing is stored): the store is its one copy.
  [[nodiscard]] float Coin() const;
  void SetCoin(float value);
  [[nodiscard]] bool CheckCoin(float amount) const { return amount <= Coin(); }
  void DecreaseCoin(float amount) { SetCoin(Coin() - amount); }
  // Clears the balance except on the first level.
  void SetCoinZero();

  void OnCreate() override;
  void OnStart() override;
};

}  // namespace hs::game
