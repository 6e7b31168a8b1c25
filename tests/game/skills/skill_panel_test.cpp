// The skill card choice in a real level: the pause, the dealing, the pick and the pool, the resume,
// short pools, and the effects the cards apply.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/player/basket_player.h"
#include "game/core/character_control.h"
#include "game/skills/skill_bar.h"
#include "game/skills/skill_effects.h"
#include "game/skills/skill_manager.h"
#include "game/skills/skill_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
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

// The level ends while the cards are up, or in the frame they open (the bar filled by the last
// coin's experience as the wall breaks). The cards close only through a pick: they stay up, holding
// the game, drawn above the result panel and taking a real tap there; the panel's count-up waits in
// the paused game and runs once the pick has resumed it, so its button shows in the end.
struct EndUnderCardsCase {
  const char* what;
  bool openFirst;  // the cards hold the game before the level ends (else: the frame they open)
  bool win;
};
void PrintTo(const EndUnderCardsCase& c, std::ostream* os) { *os << c.what; }

class EndUnderCards : public SkillPanelTest, public ::testing::WithParamInterface<EndUnderCardsCase> {
 protected:
  void TapAt(Vec2 at) {
    engine.input().QueuePointerDown(at);
    Step();
    engine.input().QueuePointerUp(at);
    Step();
  }
};

TEST_P(EndUnderCards, TheCardsStayPickableAboveTheResultPanelWhichCountsUpAfterThePick) {
  const EndUnderCardsCase& c = GetParam();
  GameManager* gm = GameManager::Instance(engine);
  gm->StartGame();
  Step();
  Open();
  if (c.openFirst) {
    Step(2);
    ASSERT_EQ(engine.clock().timeScale(), 0.0f);
  }
  if (c.win) gm->Success();
  else gm->Fail();
  const GameObject& result = c.win ? *ui->successPanel : *ui->failPanel;
  Transform* firstLine = result.transform().Find("TimeLine");
  ASSERT_NE(firstLine, nullptr);

  StepSeconds(3);
  EXPECT_TRUE(Shown()) << c.what;
  EXPECT_EQ(engine.clock().timeScale(), 0.0f) << c.what;
  EXPECT_TRUE(ui->isGameStop) << c.what;
  EXPECT_TRUE(result.activeSelf()) << c.what;
  EXPECT_FALSE(firstLine->gameObject().activeSelf()) << c.what << ": the count-up waits for the pick";

  // A tap on the middle card's centre reaches the card, not the result panel under it.
  const Vec2 centre = Card(1).gameObject().GetComponent<RectTransform>()->ScreenRect().center();
  const SkillBuffInfo* shown = Card(1).currentSkill();
  TapAt(centre);
  EXPECT_EQ(std::count(dealer->skillCardBase.begin(), dealer->skillCardBase.end(), shown), 0) << c.what;
  StepUntilResumed();
  EXPECT_EQ(engine.clock().timeScale(), 1.0f) << c.what;
  EXPECT_FALSE(ui->isGameStop) << c.what;
  StepSeconds(7);
  EXPECT_TRUE(firstLine->gameObject().activeSelf()) << c.what;
  EXPECT_NE(UISystem::Install(engine).FindButton(c.win ? "NextButton" : "RetryButton"), nullptr)
      << c.what << ": the count-up ended and its button shows";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndUnderCards,
    ::testing::Values(EndUnderCardsCase{"won while the cards hold the game (N under the cards)", true, true},
                      EndUnderCardsCase{"lost while the cards hold the game", true, false},
                      EndUnderCardsCase{"won in the frame the cards open", false, true},
                      EndUnderCardsCase{"lost in the frame the cards open", false, false}));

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
