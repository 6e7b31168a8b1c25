#include "game/results/upgrade_button.h"

#include "game/core/audio_manager.h"
#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/results/ui_greyscale.h"
#include "game/core/upgrade_manager.h"
#include "platform/math/format.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace hs::game {

int UpgradeButton::Level() {
  level_ = engine().store().GetIntInRange(Key(), 0, 0, maxLevel < 0 ? 0 : maxLevel);
  return level_;
}

void UpgradeButton::SetLevel(int value) {
  level_ = value;
  if (Label* label = levelText.Get()) label->SetText(FormatInt(static_cast<long long>(value) + 1));
  engine().store().SetInt(Key(), value);
}

std::optional<int> UpgradeButton::PriceAt(int level) const noexcept {
  if (level < 0 || static_cast<size_t>(level) >= upgradeCost.size()) return std::nullopt;
  return upgradeCost[static_cast<size_t>(level)];
}

void UpgradeButton::OnCreate() {
  if (Button* button = gameObject().GetComponent<Button>())
    button->onClick.Subscribe(*this, [this] { CheckUpgrade(); });
  GameObject* self = &gameObject();
  EconomyManager::Instance(engine())->OnCoinChange.Subscribe(*self, [this] { CheckCost(); });
  GameManager::Instance(engine())->OnGameSuccess.Subscribe(*self, [this] { SetLevel(0); });
  SetLevel(Level());
  DoUpgrade();  // the UpgradeManager holds the stored level's value before anything reads it
  CheckCost();
}

void UpgradeButton::DoUpgrade() {
  const int lv = Level();
  currentValue = baseValue + increaseValue * static_cast<float>(lv);
  if (Label* label = costText.Get()) {
    const std::optional<int> price = PriceAt(lv);
    label->SetText(price ? FormatInt(*price) : std::string(kNoPriceText));
  }
  SetUpgrade();
}

void UpgradeButton::CheckUpgrade() {
  const std::optional<int> price = PriceAt(Level());
  EconomyManager* economy = EconomyManager::Instance(engine());
  if (!price || economy->Coin() < static_cast<float>(*price)) return;
  if (Level() >= maxLevel) return;
  AudioManager::Instance(engine())->PlaySound(AudioManager::SoundClip::Button);
  SetLevel(Level() + 1);
  DoUpgrade();
  UpgradeAnim();
  // The price of the level just bought; the balance write makes every button check its new price.
  economy->SetCoin(economy->Coin() - static_cast<float>(upgradeCost[static_cast<size_t>(Level() - 1)]));
}

void UpgradeButton::CheckCost() {
  const std::optional<int> price = PriceAt(Level());
  const bool affordable = price && EconomyManager::Instance(engine())->Coin() >= static_cast<float>(*price);
  if (auto* grey = gameObject().GetComponent<UIGreyscale>()) grey->SetActive(affordable);
  if (Button* button = gameObject().GetComponent<Button>()) button->SetInteractable(affordable);
}

void UpgradeButton::UpgradeAnim() {
  Transform& t = transform();
  engine().tweens().Complete(t.objectId().Key());
  DoScale(t, Vec3{-0.1f, -0.1f, -0.1f}, 0.06f).SetRelative().SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
}

void DamageUpgrade::SetUpgrade() { UpgradeManager::Instance(engine())->damageValue = currentValue + kBonus; }
void HpUpgrade::SetUpgrade() { UpgradeManager::Instance(engine())->hpValue = currentValue; }
void RateUpgrade::SetUpgrade() { UpgradeManager::Instance(engine())->rateValue = currentValue; }

}  // namespace hs::game
