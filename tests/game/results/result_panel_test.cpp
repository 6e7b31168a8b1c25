// The result panels: the order and times of the count-up, the four lines' values and formats.
#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/results/result_panels.h"
#include "platform/effects/ui_particle_emitter.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/label.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

class ResultPanelTest : public FieldFixture {
 protected:
  // Ends the level with these results, the way play would leave them.
  void End(bool won, int seconds, int waveIndex, int kills, float coins) {
    StartQuietPlay();
    UIManager::Instance(engine)->wavePanel->count = seconds;
    EnemyManager::Instance(engine)->waveCount = waveIndex;
    EnemyManager::Instance(engine)->enemyCount = kills;
    EconomyManager::Instance(engine)->SetCoin(coins);
    panelObject = won ? UIManager::Instance(engine)->successPanel.Get() : UIManager::Instance(engine)->failPanel.Get();
    won ? GameManager::Instance(engine)->Success() : GameManager::Instance(engine)->Fail();
    panel = panelObject->GetComponent<ResultPanel>();
    UIManager::Instance(engine)->wavePanel->StopAllRoutines();  // the timer would count on meanwhile
  }
  [[nodiscard]] std::string Value(const Ref<Label>& l) const { return l->text(); }
  [[nodiscard]] bool Shown(const Ref<RectTransform>& t) const { return t->gameObject().activeSelf(); }

  GameObject* panelObject = nullptr;
  ResultPanel* panel = nullptr;
};

struct Moment {
  float seconds;  // after the panel was shown
  int lines;      // how many lines are shown
  bool burst;
  bool button;
};

TEST_F(ResultPanelTest, TheSuccessPanelShowsItsLinesBurstAndButtonInOrder) {
  LoadAt(2);
  End(true, 125, 9, 40, 37);
  auto* success = static_cast<SuccessPanel*>(panel);
  const Moment moments[] = {{0.05f, 0, false, false}, {0.12f, 1, false, false}, {1.43f, 1, false, false},
                            {1.47f, 2, false, false}, {2.82f, 3, false, false}, {4.17f, 4, false, false},
                            {5.48f, 4, false, false}, {5.52f, 4, true, false},  {5.72f, 4, true, true}};
  float now = 0;
  for (const Moment& m : moments) {
    StepSeconds(m.seconds - now);
    now = m.seconds;
    const int lines = Shown(panel->timeTextTransform) + Shown(panel->waveTextTransform) + Shown(panel->enemyTextTransform) +
                      Shown(panel->goldTextTransform);
    EXPECT_EQ(lines, m.lines) << "at " << m.seconds;
    EXPECT_EQ(success->uiPart->gameObject().activeSelf(), m.burst) << "at " << m.seconds;
    EXPECT_EQ(panel->nextLevel->gameObject().activeSelf(), m.button) << "at " << m.seconds;
  }
  StepSeconds(0.25);
  EXPECT_FLOAT_EQ(panel->nextLevel->localScale().x, 1.0f);  // grown in by 5.9 s
  EXPECT_FLOAT_EQ(panelObject->GetComponent<Image>()->alpha(), 0.99f);
  EXPECT_EQ(Value(panel->timeText), "02:05");
  EXPECT_EQ(Value(panel->waveText), "10/10");
  EXPECT_EQ(Value(panel->enemyText), "40");
  EXPECT_EQ(Value(panel->goldText), "37");
}

TEST_F(ResultPanelTest, ALabelKeepsItsTextUntilItsCountStartsThenCountsUp) {
  LoadAt(2);
  End(true, 125, 0, 0, 0);
  const std::string writes = "\"name\":\"HUD/SuccessPanel/TimeLine/Value\"";
  StepSeconds(0.44);
  EXPECT_EQ(CountTrace(writes), 0);  // the content text stays until the count's first update
  StepSeconds(0.3);
  EXPECT_GT(CountTrace(writes), 0);
  const std::string midway = Value(panel->timeText);
  EXPECT_NE(midway, "00:00");
  EXPECT_NE(midway, "02:05");
  StepSeconds(0.4);
  EXPECT_EQ(Value(panel->timeText), "02:05");
}

TEST_F(ResultPanelTest, WinningTheFirstLevelShowsOneOfOne) {
  LoadAt(0);
  End(true, 80, 0, 6, 55);
  StepSeconds(9);  // the tutorial's first pause holds the game for 2 s meanwhile
  EXPECT_EQ(Value(panel->waveText), "1/1");
  EXPECT_EQ(Value(panel->goldText), "10");  // the first level leaves exactly 10 coins
  EXPECT_EQ(Value(panel->timeText), "01:20");
}

TEST_F(ResultPanelTest, LosingInTheFirstWaveShowsOneOfTenAndNoBurst) {
  LoadAt(1);
  End(false, 0, 0, 0, 0);
  StepSeconds(4.6);
  EXPECT_EQ(Value(panel->timeText), "00:00");
  EXPECT_EQ(Value(panel->waveText), "1/10");
  EXPECT_EQ(Value(panel->goldText), "0");
  StepSeconds(0.85);
  EXPECT_FALSE(panel->nextLevel->gameObject().activeSelf());
  StepSeconds(0.1);  // 5.55 s: the fail panel's button comes straight after the gold line's second
  EXPECT_TRUE(panel->nextLevel->gameObject().activeSelf());
}

TEST_F(ResultPanelTest, ABalanceIsTruncatedAndAPausedPanelWaits) {
  LoadAt(2);
  End(false, 61, 3, 12, 37.9f);
  engine.clock().SetTimeScale(0);
  StepSeconds(10);
  EXPECT_FALSE(panel->timeTextTransform->gameObject().activeSelf());
  engine.clock().SetTimeScale(1);
  StepSeconds(6);
  EXPECT_EQ(Value(panel->timeText), "01:01");
  EXPECT_EQ(Value(panel->waveText), "4/10");
  EXPECT_EQ(Value(panel->enemyText), "12");
  EXPECT_EQ(Value(panel->goldText), "37");
}

}  // namespace
}  // namespace hs::game
