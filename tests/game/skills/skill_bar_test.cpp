// The skill bars: the rhythm of the shots, the wait for an enemy, the rate changes, the end of the
// level, the order of started bars, and the relay to the shot events.
#include "tests/game/player/shooter_fixture.h"

namespace hs::game {
namespace {

using testing::ShooterFixture;

class SkillBarTest : public ShooterFixture {
 protected:
  void SetUp() override {
    ShooterFixture::SetUp();
    for (int i = 0; i < 3; ++i) bar(i).OnShotReady.SubscribeUnowned([this, i] { signals[i].push_back(frame); });
  }
  // Steps `frames` frames, counting them.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      Step();
    }
  }

  int frame = 0;
  std::vector<int> signals[3];  // the frames in which each bar signalled
};

TEST_F(SkillBarTest, APeriodOfTwoSecondsSignalsEveryTwoSecondsWhileAnEnemyIsInReach) {
  bar(0).IsEnemyActive = true;
  bar(0).SetIsSkillActive(true);
  Run(121);
  // The first shot comes one full period after the start, never at once; each next period starts
  // in the frame of the signal, and runs from that frame's own time step on.
  EXPECT_EQ(signals[0], (std::vector<int>{121}));
  Run(360);
  EXPECT_EQ(signals[0], (std::vector<int>{121, 241, 361, 481}));
}

TEST_F(SkillBarTest, WithNoEnemyInReachTheBarWaitsAndTheNextPeriodCountsFromTheShot) {
  bar(0).SetIsSkillActive(true);
  Run(300);
  EXPECT_TRUE(signals[0].empty());
  EXPECT_TRUE(bar(0).checkEnemy());
  EXPECT_EQ(bar(0).fill->fillAmount(), 0.0f);  // stays run down
  bar(0).IsEnemyActive = true;
  Run(1);
  EXPECT_EQ(signals[0], (std::vector<int>{301}));
  EXPECT_GT(bar(0).fill->fillAmount(), 0.99f);  // back to full, and running down again
  Run(120);
  EXPECT_EQ(signals[0], (std::vector<int>{301, 421}));
}

TEST_F(SkillBarTest, SettingItActiveAgainOrFalseNeitherRestartsNorStopsIt) {
  bar(0).IsEnemyActive = true;
  bar(0).SetIsSkillActive(true);
  Run(60);
  bar(0).SetIsSkillActive(true);  // no second start, no new period
  bar(0).SetIsSkillActive(false);  // stored only
  EXPECT_FALSE(bar(0).IsSkillActive());
  Run(61);
  EXPECT_EQ(signals[0], (std::vector<int>{121}));
}

TEST_F(SkillBarTest, ARateChangeShortensTheNextPeriodAndTheUpgradeIsReadForEveryPeriod) {
  bar(0).IsEnemyActive = true;
  bar(0).SetIsSkillActive(true);
  Run(30);
  skills->ChangeTime(0, 0.25f);  // the period under way keeps its length
  skills->ChangeTime(0, 0.25f);  // two cards: half a second in all
  EXPECT_FLOAT_EQ(bar(0).needTime, 1.5f);
  Run(91);
  EXPECT_EQ(signals[0], (std::vector<int>{121}));
  UpgradeManager::Instance(engine)->rateValue = 0.5f;
  Run(90);
  EXPECT_EQ(signals[0], (std::vector<int>{121, 211}));  // 1.5 s
  Run(60);
  EXPECT_EQ(signals[0], (std::vector<int>{121, 211, 271}));  // 1.5 - 0.5 s
}

// Cards and an upgrade that together take more than the whole period (a damaged save, content that
// slipped through) leave the bar its floor of 0.1 s: six frames, not a signal every frame.
TEST_F(SkillBarTest, APeriodCutToNothingStillLastsTheFloor) {
  const float base = bar(0).needTime;
  while (bar(0).needTime > 0) skills->ChangeTime(0, 0.25f);  // the whole base period in cards
  ASSERT_GT(base, 0.0f);
  UpgradeManager::Instance(engine)->rateValue = 0.2f;
  EXPECT_FLOAT_EQ(bar(0).EffectivePeriod(), 0.1f);
  bar(0).IsEnemyActive = true;
  bar(0).SetIsSkillActive(true);
  Run(120);
  ASSERT_GE(signals[0].size(), 2u);
  EXPECT_LE(signals[0].size(), 20u);
  for (size_t i = 1; i < signals[0].size(); ++i) EXPECT_GE(signals[0][i] - signals[0][i - 1], 6) << i;
}

TEST_F(SkillBarTest, ARateChangeBeforeTheStartShortensTheFirstPeriod) {
  skills->ChangeTime(2, 0.25f);
  bar(2).IsEnemyActive = true;
  bar(2).SetIsSkillActive(true);
  Run(106);
  EXPECT_EQ(signals[2], (std::vector<int>{106}));  // 1.75 s
}

TEST_F(SkillBarTest, AtTheEndOfTheLevelNoPeriodStartsButAWaitingBarSignalsOnceMore) {
  bar(1).needTime = 5;
  bar(0).SetIsSkillActive(true);
  bar(1).SetIsSkillActive(true);
  Run(130);  // bar 0 has run down and waits; bar 1 runs down until frame 300
  EXPECT_TRUE(bar(0).checkEnemy());
  skills->isGameFinish = true;  // the level has ended
  bar(1).IsEnemyActive = true;
  Run(200);
  EXPECT_FALSE(bar(1).checkEnemy());  // its period ended after the finish: not armed
  EXPECT_TRUE(signals[1].empty());
  bar(0).IsEnemyActive = true;
  Run(300);
  EXPECT_EQ(signals[0], (std::vector<int>{331}));  // the one that was waiting, and no more
}

TEST_F(SkillBarTest, StartedBarsLineUpInTheOrderTheyStarted) {
  bar(0).SetIsSkillActive(true);
  bar(2).SetIsSkillActive(true);
  bar(1).SetIsSkillActive(true);
  Transform* row = bar(0).transform().parent();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetChild(0)->gameObject().name, "NormalBar");
  EXPECT_EQ(row->GetChild(1)->gameObject().name, "BombBar");
  EXPECT_EQ(row->GetChild(2)->gameObject().name, "FireBar");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(bar(i).gameObject().GetComponent<Image>()->enabled());
    EXPECT_TRUE(bar(i).skillImage->enabled());
  }
}

TEST_F(SkillBarTest, EachBarRaisesItsOwnShotEventAndKeyLStartsTheNormalBar) {
  int normal = 0, fire = 0, bomb = 0;
  skills->OnShotNormal.SubscribeUnowned([&] { ++normal; });
  skills->OnShotFire.SubscribeUnowned([&] { ++fire; });
  skills->OnShotBomb.SubscribeUnowned([&] { ++bomb; });
  engine.input().QueueKey(Key::L, true);
  Run(1);
  EXPECT_TRUE(bar(0).isSkillStart());
  EXPECT_FALSE(bar(1).isSkillStart());
  bar(0).IsEnemyActive = true;
  bar(2).IsEnemyActive = true;
  bar(2).SetIsSkillActive(true);
  Run(300);
  EXPECT_EQ(normal, 2);
  EXPECT_EQ(fire, 0);
  EXPECT_EQ(bomb, 2);
}

}  // namespace
}  // namespace hs::game
