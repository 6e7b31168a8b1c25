// The skill card choice in a real level: the pause, the dealing, the pick and the pool, the resume,
// short pools, and the effects the cards apply.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/player/basket_player.h"
#include "game/core/character_control.h"
#include "game/skills/skill_bar.h"
#include "game/skills/skill_effects.h"
#include "game/core/skill_manager.h"
#include "game/skills/skill_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;

class SkillPanelTest : public GameFixture {
 protected:
  void SetUp() override {
    engine.store().SetInt("level", 1);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    ui = UIManager::Instance(engine);
    panel = ui->skillPanel.Get();
    dealer = panel->gameObject().GetComponentInChildren<SkillButtonControl>(true);
    roster = LevelManager::Instance(engine)->CurrentLevel()->characterControl.Get();
    ASSERT_NE(dealer, nullptr);
  }
  // Fills the experience bar: the wave panel shows the cards.
  void Open() {
    WavePanel* w = ui->wavePanel.Get();
    w->SetSliderValue(w->SliderValue() + 1000);
  }
  [[nodiscard]] SkillButton& Card(int i) const { return *dealer->buttons[static_cast<size_t>(i)].Get(); }
  [[nodiscard]] bool Shown() const { return panel->gameObject().activeSelf(); }
  [[nodiscard]] const SkillBuffInfo* Named(std::string_view name) const {
    for (const auto& c : dealer->deck->cards)
      if (c->Name == name) return c.get();
    return nullptr;
  }
  [[nodiscard]] int ButtonShowing(std::string_view name) const {
    for (int i = 0; i < 3; ++i)
      if (Card(i).gameObject().activeSelf() && Card(i).cardName() == name) return i;
    return -1;
  }
  bool Pick(int i) { return ClickButton(engine, "Card" + std::to_string(i)); }
  // Steps until the panel has closed and the game runs again; gives the frames it took.
  int StepUntilResumed() {
    int frames = 0;
    while (Shown() && frames < 600) {
      Step();
      ++frames;
    }
    return frames;
  }

  UIManager* ui = nullptr;
  SkillPanel* panel = nullptr;
  SkillButtonControl* dealer = nullptr;
  CharacterControl* roster = nullptr;
};

TEST_F(SkillPanelTest, TheCardsPauseTheGameAtTheNextUpdateWhileTheTimerRunsOn) {
  GameManager::Instance(engine)->StartGame();
  Step();
  Open();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);  // the pause comes with the next update
  Step();
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
  EXPECT_TRUE(ui->isGameStop);

  std::set<const SkillBuffInfo*> dealt;
  for (int i = 0; i < 3; ++i) {
    const SkillButton& c = Card(i);
    EXPECT_NE(std::find(dealer->skillCardBase.begin(), dealer->skillCardBase.end(), c.currentSkill()),
              dealer->skillCardBase.end());
    EXPECT_EQ(c.nameText->text(), c.currentSkill()->Name);
    EXPECT_EQ(c.descText->text(), c.currentSkill()->Description);
    dealt.insert(c.currentSkill());
  }
  EXPECT_EQ(dealt.size(), 3u);  // three different entries of the pool

  const std::string before = ui->wavePanel->timerText->text();
  StepSeconds(2);
  EXPECT_NE(ui->wavePanel->timerText->text(), before);
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
  EXPECT_EQ(panel->skillParent()->localScale(), Vec3(1, 1, 1));  // popped in, in real time
  EXPECT_FALSE(panel->tempImage->activeSelf());

  // The line above the cards says what the pause is for; it pops in with them.
  Transform* prompt = panel->skillParent()->Find("Prompt");
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->gameObject().activeInHierarchy());
  EXPECT_EQ(prompt->gameObject().GetComponent<Label>()->text(), "Choose a skill");
}

TEST_F(SkillPanelTest, APickAppliesAtOnceUpdatesThePoolAndResumesAtScaleOneAfterPointNineSeconds) {
  engine.clock().SetTimeScale(1.55f);  // fast time when the cards come: not restored afterwards
  Open();
  Step(2);
  const SkillBuffInfo* picked = Card(0).currentSkill();
  const SkillBuffInfo* kept = Card(1).currentSkill();
  const size_t before = dealer->skillCardBase.size();
  ASSERT_TRUE(Pick(0));
  EXPECT_EQ(dealer->skillCardBase.size(), before - 1 + picked->addNewSkill.size());
  EXPECT_EQ(std::count(dealer->skillCardBase.begin(), dealer->skillCardBase.end(), picked), 0);
  EXPECT_EQ(std::count(dealer->skillCardBase.begin(), dealer->skillCardBase.end(), kept), 1);
  EXPECT_TRUE(std::equal(picked->addNewSkill.rbegin(), picked->addNewSkill.rend(), dealer->skillCardBase.rbegin()));
  EXPECT_FALSE(Pick(1));  // one pick per opening
  EXPECT_FALSE(Pick(0));

  Step(53);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(engine.clock().timeScale(), 0.0f);
  Step();  // 0.9 s of real time after the tap
  EXPECT_FALSE(Shown());
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  EXPECT_FALSE(ui->isGameStop);
  EXPECT_EQ(ui->wavePanel->currentLevel(), 1);
  EXPECT_EQ(ui->wavePanel->SliderValue(), 0.0f);
}

TEST_F(SkillPanelTest, ReopeningUndoesTheLastClosing) {
  Open();
  Step(2);
  ASSERT_TRUE(Pick(1));
  StepUntilResumed();
  EXPECT_LT(Card(0).transform().localScale().x, 1.0f);  // cut off while shrinking
  Open();
  Step(3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Card(i).transform().localScale(), Vec3(1, 1, 1)) << i;
    EXPECT_EQ(Card(i).gameObject().GetComponent<CanvasGroup>()->alpha(), 1.0f) << i;
    EXPECT_TRUE(Card(i).gameObject().GetComponent<Button>()->interactable()) << i;
  }
}

TEST_F(SkillPanelTest, AShortPoolDealsWhatItHasAndAnEmptyOneDoesNotOpen) {
  dealer->skillCardBase = {Named("Ricochet"), Named("Triple Shot")};  // neither unlocks anything
  Open();
  Step(2);
  EXPECT_TRUE(Card(0).gameObject().activeSelf());
  EXPECT_TRUE(Card(1).gameObject().activeSelf());
  EXPECT_FALSE(Card(2).gameObject().activeSelf());
  EXPECT_FALSE(Pick(2));
  ASSERT_TRUE(Pick(0));
  StepUntilResumed();

  Open();
  Step(2);
  EXPECT_FALSE(Card(1).gameObject().activeSelf());
  ASSERT_TRUE(Pick(0));
  StepUntilResumed();
  EXPECT_TRUE(dealer->skillCardBase.empty());

  Open();  // nothing left to offer
  EXPECT_FALSE(Shown());
  Step(3);
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  EXPECT_FALSE(ui->isGameStop);
}

// The bar fills in the frame the wall breaks (the last coin's experience and the blow come together):
// the cards would hold the game under the fail panel, whose count-up then never ends and whose
// retry button never shows. The cards go away instead, and the result panel counts up as usual.
TEST_F(SkillPanelTest, CardsOpenedInTheFrameTheLevelIsLostHoldNothing) {
  GameManager::Instance(engine)->StartGame();
  Step();
  Open();
  GameManager::Instance(engine)->Fail();
  Step();
  EXPECT_NE(engine.clock().timeScale(), 0.0f);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(ui->isGameStop);
  StepSeconds(7);
  EXPECT_NE(UISystem::Install(engine).FindButton("RetryButton"), nullptr)
      << "the fail panel's count-up ended and its button shows";
}

// The level is won while the cards hold the game (the last enemy's death arms the win, declared on
// the next frame): the cards go away, the game runs again and the success panel's button shows.
TEST_F(SkillPanelTest, ALevelWonWhileTheCardsAreUpDismissesThem) {
  GameManager::Instance(engine)->StartGame();
  Step();
  Open();
  Step(2);
  ASSERT_EQ(engine.clock().timeScale(), 0.0f);
  GameManager::Instance(engine)->Success();
  Step();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(engine.clock().timeScale(), 1.0f);
  EXPECT_FALSE(ui->isGameStop);
  StepSeconds(7);
  EXPECT_NE(UISystem::Install(engine).FindButton("NextButton"), nullptr)
      << "the success panel's count-up ended and its button shows";
}

TEST_F(SkillPanelTest, TheFireBallCardShowsCharacterOneAtOnceAndItsBarRunsOncePlayResumes) {
  dealer->skillCardBase = {Named("Fire Ball"), Named("Ricochet"), Named("Triple Shot")};
  Open();
  Step(2);
  const int button = ButtonShowing("Fire Ball");
  ASSERT_GE(button, 0);
  ASSERT_TRUE(Pick(button));
  Player* fire = roster->Character(1);
  EXPECT_TRUE(fire->gameObject().activeSelf());  // shown in the paused game...
  SkillBar* bar = SkillManager::Instance(engine)->skillBar(1);
  EXPECT_TRUE(bar->isSkillStart());
  EXPECT_EQ(fire->transform().localScale(), Vec3(0, 0, 0));  // ...but it grows in in game time
  StepUntilResumed();
  const int period = static_cast<int>(std::lround(bar->EffectivePeriod() * 60));
  Step(period - 1);
  EXPECT_FALSE(bar->checkEnemy());
  Step();  // one period of game time after the game resumed
  EXPECT_TRUE(bar->checkEnemy());
  EXPECT_EQ(fire->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(SkillPanelTest, EffectsApplyToTheNamedCharacterOrBar) {
  SkillBar* fireBar = SkillManager::Instance(engine)->skillBar(1);
  const float period = fireBar->needTime;
  engine.FindObjectOfType<FireBallRate>()->SetSkill(0);  // before the bar started: all the same
  engine.FindObjectOfType<FireBallRate>()->SetSkill(2);
  EXPECT_FLOAT_EQ(fireBar->needTime, period - 0.5f);

  engine.FindObjectOfType<NormalBallRicochet>()->SetSkill(1);  // the fire character: flag set
  EXPECT_TRUE(roster->Character(1)->isRicochet);

  engine.FindObjectOfType<FireBall>()->SetSkill(0);  // position 1, whatever the card says
  auto* fire = dynamic_cast<BasketShooter*>(roster->Character(1));
  ASSERT_TRUE(fire->gameObject().activeSelf());
  EXPECT_FALSE(roster->Character(2)->gameObject().activeSelf());
  const float damage = fire->ballDamage;
  engine.FindObjectOfType<FireBall>()->SetSkill(1);  // already shown: nothing changes
  EXPECT_FLOAT_EQ(fire->ballDamage, damage);

  engine.FindObjectOfType<FireBallDamage>()->SetSkill(1);
  engine.FindObjectOfType<BombBallDamage>()->SetSkill(1);  // the damage kinds differ only in name
  EXPECT_FLOAT_EQ(fire->ballDamage, damage + 20);
  engine.FindObjectOfType<TripleShot>()->SetSkill(1);
  engine.FindObjectOfType<DoubleShot>()->SetSkill(1);
  EXPECT_EQ(fire->shootType, Player::ShootType::Double);
  engine.FindObjectOfType<BombBall>()->SetSkill(0);
  EXPECT_TRUE(roster->Character(2)->gameObject().activeSelf());
}

}  // namespace
}  // namespace hs::game
