// upgrade_button.h: the HUD buttons that buy persistent upgrades with coins.
//
// Each button keeps its upgrade's level in the save under upgradeName + "level" (missing reads as
// 0), shows the level counted from 1 and the price of the next level, and turns the level into a
// value, baseValue + increaseValue x level, which its kind writes into the UpgradeManager. A tap
// buys the next level when the balance covers its price and the top level has not been reached;
// every balance change greys the button out (and makes it ignore taps) while the price is not
// covered. Winning a level stores level 0 again: upgrades last until the level they were bought
// for is won, and survive lost attempts.
//
// upgradeCost[n] is the price of going from level n to n + 1; the content check makes sure there is
// an entry for every level up to maxLevel. The stored level reads into 0..maxLevel: an edited or
// damaged save (99, or -3) can neither take the skill bars' period past what the content allows nor
// lower the damage below the base value; a save from content with a higher top level reads as the
// top level. A level beyond the price list has no price: the button shows "MAX", stays grey and
// buys nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace hs {
class Label;
}  // namespace hs

namespace hs::game {

class UpgradeButton : public Component {
 public:
  static constexpr std::string_view kKeySuffix = "level";
  static constexpr std::string_view kNoPriceText = "MAX";

  // Content.
  std::string upgradeName;
  int upgradeIcon = -1;  // sprite id of the upgrade's picture
  float baseValue = 0;
  float increaseValue = 0;
  float currentValue = 0;  // recomputed on creation and after every purchase
  int maxLevel = 0;
  Ref<Label> levelText;
  Ref<Label> costText;
  std::vector<int> upgradeCost;

  // Every read goes to the save (read into 0..maxLevel); a write shows the level (from 1) and stores
  // it at once.
  [[nodiscard]] int Level();
  void SetLevel(int value);
  [[nodiscard]] std::string Key() const { return upgradeName + std::string(kKeySuffix); }
  // The price of going up from `level`, when the list has one.
  [[nodiscard]] std::optional<int> PriceAt(int level) const noexcept;

  void OnCreate() override;

 protected:
  // The kind's write into the UpgradeManager.
  virtual void SetUpgrade() = 0;
  void DoUpgrade();
  void LevelUp() { SetLevel(Level() + 1); }

 private:
  void CheckUpgrade();
  void CheckCost();
  void UpgradeAnim();

  int level_ = 0;
};

// The ball damage bonus: 10 on top of the upgrade's value.
class DamageUpgrade final : public UpgradeButton {
 public:
  static constexpr float kBonus = 10;

 protected:
  void SetUpgrade() override;
};

// Added to the wall's health when play starts.
class HpUpgrade final : public UpgradeButton {
 protected:
  void SetUpgrade() override;
};

// Seconds taken off every skill bar's period.
class RateUpgrade final : public UpgradeButton {
 protected:
  void SetUpgrade() override;
};

}  // namespace hs::game
