#include "game/core/economy_manager.h"

#include "game/core/level_manager.h"
#include "platform/math/format.h"
#include "platform/ui/label.h"

namespace hs::game {

float EconomyManager::Coin() const { return engine().store().GetFloat(kMoneyKey, 0); }

void EconomyManager::SetCoin(float value) {
  const float coin = value < 0 ? 0 : value;
  if (Label* label = coinText.Get()) label->SetText(FormatNumber(coin));
  engine().store().SetFloat(kMoneyKey, coin);
  OnCoinChange.Raise();
}

void EconomyManager::SetCoinZero() {
  if (LevelManager::Instance(engine())->Level() == 0) return;
  SetCoin(0);
}

void EconomyManager::OnCreate() {
  if (LevelManager::Instance(engine())->Level() == 0) SetCoin(0);
}

void EconomyManager::OnStart() {
  // Rewrites the same balance after every upgrade button has subscribed, so the label is filled
  // and each button starts greyed or not.
  SetCoin(Coin() + 0);
}

}  // namespace hs::game
