// The upgrade buttons: levels in the save, values into the UpgradeManager, purchases, the grey look
// of unaffordable ones, and the reset on a won level.
#include <algorithm>
#include <limits>
#include <ostream>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/upgrade_manager.h"
#include "game/hud/ui_manager.h"
#include "game/results/ui_greyscale.h"
#include "game/results/upgrade_button.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

enum class Kind { Damage, Hp, Rate };

class UpgradeTest : public FieldFixture {
 protected:
  void SetUp() override { LoadAt(2); }

  // A button made the way content makes one, under the HUD canvas.
  UpgradeButton& MakeButton(Kind kind, const std::string& name, float base, float increase, int maxLevel,
                            std::vector<int> costs) {
    SpawnTemplate tpl;
    tpl.name = name + "Upgrade";
    UpgradeButton* made = nullptr;
    tpl.build = [&](GameObject& root) {
      Engine& e = root.engine();
      root.AddComponent<RectTransform>().SetSizeDelta({300, 200});
      root.AddComponent<Image>();
      Label& level = ui::AddLabel(e, "Level", &root.transform(), {}, "", 30);
      Label& cost = ui::AddLabel(e, "Cost", &root.transform(), {}, "", 30, Color{1, 0.84f, 0.2f});
      root.AddComponent<Button>();
      root.AddComponent<UIGreyscale>().grayScaleMaterial = std::make_shared<Material>("ui_greyscale");
      switch (kind) {
        case Kind::Damage: made = &root.AddComponent<DamageUpgrade>(); break;
        case Kind::Hp: made = &root.AddComponent<HpUpgrade>(); break;
        case Kind::Rate: made = &root.AddComponent<RateUpgrade>(); break;
      }
      made->upgradeName = name;
      made->baseValue = base;
      made->increaseValue = increase;
      made->maxLevel = maxLevel;
      made->levelText = Ref<Label>(level);
      made->costText = Ref<Label>(cost);
      made->upgradeCost = std::move(costs);
    };
    engine.Instantiate(tpl, UIManager::Instance(engine)->canvas.Get());
    return *made;
  }
  static Button& ButtonOf(UpgradeButton& u) { return *u.gameObject().GetComponent<Button>(); }
  static bool Grey(UpgradeButton& u) {
    const auto& mats = u.gameObject().GetComponent<UIGreyscale>()->buttonMaterials();
    return !mats.empty() && mats[0]->GetFloat(kEffectAmount) == 1.0f;
  }
  int ButtonSounds() {
    Step();  // the audio system plays in the frame's late phase
    int n = 0;
    for (const PlayedSound& s : sounds().played()) n += s.clip == "button_click" ? 1 : 0;
    return n;
  }
  void SetCoins(float c) { EconomyManager::Instance(engine)->SetCoin(c); }
  UpgradeManager& values() { return *UpgradeManager::Instance(engine); }
};

TEST_F(UpgradeTest, TheSceneHasThreeButtonsStartingAtLevelZeroOnAFreshSave) {
  for (const char* name : {"Damage", "Health", "Rate"}) {
    GameObject* o = engine.FindObject(std::string(name) + "Upgrade");
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(engine.store().GetInt(std::string(name) + "level", -1), 0);
    EXPECT_EQ(o->transform().Find("Level")->gameObject().GetComponent<Label>()->text(), "1");
  }
  EXPECT_EQ(values().damageValue, 10.0f);  // a damage button at level 0 still gives its bonus of 10
  EXPECT_EQ(values().hpValue, 0.0f);
  EXPECT_EQ(values().rateValue, 0.0f);
}

TEST_F(UpgradeTest, TheGroupGoesAwayWhenPlayStarts) {
  GameObject* group = UIManager::Instance(engine)->upgrades.Get();
  ASSERT_TRUE(group->activeSelf());
  ASSERT_TRUE(UISystem::Install(engine).ClickButton("StartButton"));
  EXPECT_EQ(GameManager::Instance(engine)->gameStatus, GameManager::GameStatus::PLAY);
  EXPECT_FALSE(group->activeSelf());
}

struct CreationCase {
  Kind kind;
  float UpgradeManager::*field;
  float expected;
};

class UpgradeCreation : public UpgradeTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(UpgradeCreation, TheStoredLevelsValueIsWrittenOnCreation) {
  engine.store().SetInt("Testlevel", 2);
  UpgradeButton& b = MakeButton(GetParam().kind, "Test", 0, 5, 5, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(b.currentValue, 10.0f);
  EXPECT_EQ(values().*(GetParam().field), GetParam().expected);
  EXPECT_EQ(b.levelText->text(), "3");
  EXPECT_EQ(b.costText->text(), "3");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpgradeCreation,
                         ::testing::Values(CreationCase{Kind::Damage, &UpgradeManager::damageValue, 20},
                                           CreationCase{Kind::Hp, &UpgradeManager::hpValue, 10},
                                           CreationCase{Kind::Rate, &UpgradeManager::rateValue, 10}));

TEST_F(UpgradeTest, BuyingWithTwentyFiveAtPricesTenTwentyFortyLeavesFifteenAndGreysOut) {
  UpgradeButton& b = MakeButton(Kind::Damage, "Test", 0, 5, 2, {10, 20, 40});
  SetCoins(25);
  EXPECT_FALSE(Grey(b));
  const int before = ButtonSounds();
  EXPECT_TRUE(ButtonOf(b).Click());
  EXPECT_EQ(b.Level(), 1);
  EXPECT_EQ(engine.store().GetInt("Testlevel", -1), 1);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 15.0f);
  EXPECT_EQ(b.levelText->text(), "2");
  EXPECT_EQ(b.costText->text(), "20");
  EXPECT_EQ(values().damageValue, 15.0f);
  EXPECT_TRUE(Grey(b));
  EXPECT_FALSE(ButtonOf(b).interactable());
  EXPECT_FALSE(ButtonOf(b).Click());  // a grey button takes no taps
  EXPECT_EQ(ButtonSounds() - before, 1);
}

TEST_F(UpgradeTest, ABalanceExactlyEqualToThePriceBuysAndThePressPulses) {
  UpgradeButton& b = MakeButton(Kind::Hp, "Test", 0, 20, 3, {10, 20, 40, 80});
  SetCoins(10);
  ButtonOf(b).Click();
  EXPECT_EQ(b.Level(), 1);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 0.0f);
  EXPECT_EQ(values().hpValue, 20.0f);
  Step(3);
  EXPECT_LT(b.transform().localScale().x, 1.0f);  // dipping
  Step(10);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.0f);  // and back after 0.12 s
}

TEST_F(UpgradeTest, AtTheTopLevelATapDoesNothing) {
  engine.store().SetInt("Testlevel", 2);
  UpgradeButton& b = MakeButton(Kind::Damage, "Test", 0, 5, 2, {10, 20, 40});
  SetCoins(100);
  EXPECT_TRUE(ButtonOf(b).interactable());  // the top level's price is covered
  const int before = ButtonSounds();
  ButtonOf(b).Click();
  EXPECT_EQ(b.Level(), 2);
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 100.0f);
  EXPECT_EQ(ButtonSounds(), before);
  EXPECT_FALSE(engine.tweens().IsTweening(b.objectId().Key()));
}

TEST_F(UpgradeTest, ALevelBeyondThePriceListShowsNoPriceAndBuysNothing) {
  engine.store().SetInt("Testlevel", 4);  // a price list shorter than the levels
  UpgradeButton& b = MakeButton(Kind::Rate, "Test", 0, 0.05f, 5, {10, 20, 40});
  SetCoins(1000);
  EXPECT_EQ(b.costText->text(), "MAX");
  EXPECT_TRUE(Grey(b));
  EXPECT_FALSE(ButtonOf(b).Click());
  EXPECT_EQ(EconomyManager::Instance(engine)->Coin(), 1000.0f);
  EXPECT_EQ(b.Level(), 4);
}

// A stored upgrade level reads into 0..maxLevel: an edited or damaged save can neither push a value
// past the top level's nor below the base value, and a level in range reads as it is.
struct StoredUpgradeCase {
  const char* what;
  Kind kind;
  int stored;
  int readAs;
  float UpgradeManager::*field;
  float value;
  const char* levelText;
};
void PrintTo(const StoredUpgradeCase& c, std::ostream* os) { *os << c.what; }

class StoredUpgradeLevel : public UpgradeTest, public ::testing::WithParamInterface<StoredUpgradeCase> {};

TEST_P(StoredUpgradeLevel, ReadsIntoZeroToTheTopLevel) {
  const StoredUpgradeCase& c = GetParam();
  std::vector<std::string> messages;
  engine.store().onMessage = [&](std::string_view line) { messages.emplace_back(line); };
  engine.store().SetInt("Testlevel", c.stored);
  UpgradeButton& b = MakeButton(c.kind, "Test", 0, 0.04f, 5, {20, 45, 80, 130, 200, 290});
  EXPECT_EQ(b.Level(), c.readAs) << c.what;
  EXPECT_FLOAT_EQ(values().*c.field, c.value) << c.what;
  EXPECT_EQ(b.levelText->text(), c.levelText) << c.what;
  // The button writes its level on creation, which mends the save; the bad value is told once.
  EXPECT_EQ(engine.store().GetInt("Testlevel"), c.readAs) << c.what;
  EXPECT_EQ(messages.size(), c.stored == c.readAs ? 0u : 1u) << c.what;
  SetCoins(1000);
  ButtonOf(b).Click();
  EXPECT_EQ(b.Level(), std::min(c.readAs + 1, 5)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, StoredUpgradeLevel,
    ::testing::Values(
        StoredUpgradeCase{"99: the top level's rate, not a period of 0", Kind::Rate, 99, 5, &UpgradeManager::rateValue, 0.2f, "6"},
        StoredUpgradeCase{"-3: the base damage, not less", Kind::Damage, -3, 0, &UpgradeManager::damageValue, 10, "1"},
        StoredUpgradeCase{"INT_MIN", Kind::Hp, std::numeric_limits<int>::min(), 0, &UpgradeManager::hpValue, 0, "1"},
        StoredUpgradeCase{"a level in range", Kind::Rate, 3, 3, &UpgradeManager::rateValue, 0.12f, "4"}));

TEST_F(UpgradeTest, TwoButtonsOfOneNameShareTheirLevel) {
  UpgradeButton& a = MakeButton(Kind::Damage, "Twin", 0, 5, 3, {10, 20, 40, 80});
  UpgradeButton& b = MakeButton(Kind::Damage, "Twin", 0, 5, 3, {10, 20, 40, 80});
  SetCoins(100);
  ButtonOf(a).Click();
  EXPECT_EQ(b.Level(), 1);
  EXPECT_EQ(b.costText->text(), "10");  // shown when it was last applied; the check reads the store
  SetCoins(15);
  EXPECT_TRUE(Grey(b));  // 15 does not cover level 1's price of 20
}

TEST_F(UpgradeTest, WinningStoresLevelZeroForEveryUpgradeLosingKeepsThem) {
  UpgradeButton& b = MakeButton(Kind::Damage, "Test", 0, 5, 3, {10, 20, 40, 80});
  SetCoins(200);
  ButtonOf(b).Click();
  ButtonOf(b).Click();
  ButtonOf(*engine.FindObject("HealthUpgrade")->GetComponent<UpgradeButton>()).Click();
  EXPECT_EQ(engine.store().GetInt("Testlevel", -1), 2);
  EXPECT_EQ(engine.store().GetInt("Healthlevel", -1), 1);
  GameManager::Instance(engine)->Fail();
  EXPECT_EQ(engine.store().GetInt("Testlevel", -1), 2);
  // The retry is a new scene, with the button made again from the stored level; that attempt is won.
  GameManager::Instance(engine)->RestartLevel();
  Step(2);
  UpgradeButton& again = MakeButton(Kind::Damage, "Test", 0, 5, 3, {10, 20, 40, 80});
  EXPECT_EQ(again.levelText->text(), "3");
  GameManager::Instance(engine)->Success();
  for (const char* key : {"Testlevel", "Damagelevel", "Healthlevel", "Ratelevel"})
    EXPECT_EQ(engine.store().GetInt(key, -1), 0) << key;
  EXPECT_EQ(again.levelText->text(), "1");
  EXPECT_EQ(again.costText->text(), "40");  // not recomputed until the next scene
}

}  // namespace
}  // namespace hs::game
