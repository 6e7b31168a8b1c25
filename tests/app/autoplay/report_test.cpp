// The report from runs made by hand: medians and worst cases of the attempts (a level given up
// counts as one more than the cap), the wall left at a win, untouched wins, losses by wave, the
// random levels side by side, hands with cards that do the same thing; and the CSV and picture.
#include <gtest/gtest.h>

#include "app/autoplay/report.h"
#include "game/content/player_content.h"

namespace hs::autoplay {
namespace {

game::GameContent Content() {
  auto loaded = game::LoadContent(HS_CONTENT_DIR);
  if (auto* err = std::get_if<game::ContentError>(&loaded)) ADD_FAILURE() << err->message;
  return std::get<game::GameContent>(std::move(loaded));
}

Attempt A(int level, Outcome o, float wallLeft = 0, int wave = 10, bool random = false, std::string name = "") {
  Attempt a;
  a.level = level;
  a.outcome = o;
  a.wallLeft = wallLeft;
  a.wallMax = 100;
  a.wave = wave;
  a.playSeconds = 120;
  a.random = random;
  a.levelName = std::move(name);
  return a;
}

RunResult MadeRun(std::string policy, std::vector<Attempt> attempts, std::vector<Hand> hands = {}) {
  RunResult r;
  r.policy = std::move(policy);
  r.attempts = std::move(attempts);
  r.hands = std::move(hands);
  return r;
}

TEST(Report, AttemptsWallAndLossesPerLevel) {
  const game::GameContent content = Content();
  const std::vector<RunResult> runs = {
      MadeRun("casual", {A(1, Outcome::Won, 100)}),
      MadeRun("casual", {A(1, Outcome::Lost, 0, 4), A(1, Outcome::Won, 40)}),
      MadeRun("casual", {A(1, Outcome::Lost, 0, 7), A(1, Outcome::Lost, 0, 7), A(1, Outcome::Lost, 0, 9)}),  // given up
  };
  const Report r = Summarise(runs, content, 10, 3);
  ASSERT_EQ(r.levels.size(), 1u);
  const LevelRow& row = r.levels[0];
  EXPECT_EQ(row.name, "Level 2 Schoolyard");
  EXPECT_EQ(row.runs, 3);
  EXPECT_EQ(row.won, 2);
  EXPECT_EQ(row.attemptsMedian, 2);  // 1, 2 and the given-up run's 4
  EXPECT_EQ(row.attemptsWorst, 4);   // shown as ">3"
  EXPECT_DOUBLE_EQ(row.wallLeftMedian, 70);
  EXPECT_NEAR(row.wallLeftShareMedian, 0.7, 1e-6);
  EXPECT_EQ(row.untouchedWins, 1);
  EXPECT_EQ(row.lossWaves, (std::vector<int>{4, 7, 7, 9}));
  EXPECT_DOUBLE_EQ(row.playMinutesMedian, 4);  // two attempts of 2 minutes

  const std::string table = FormatTable(r);
  EXPECT_NE(table.find(">3"), std::string::npos) << table;
  EXPECT_NE(table.find("4:1 7:2 9:1"), std::string::npos) << table;
  EXPECT_EQ(FormatCsv(r),
            "policy,level,name,runs,won,attempts_median,attempts_worst,play_minutes_median,wall_left_median,"
            "wall_left_share_median,untouched_wins,loss_waves\n"
            "casual,2,Level 2 Schoolyard,3,2,2,4,4.00,70,0.700,1,4:1;7:2;9:1\n");
}

TEST(Report, RandomLevelsAreComparedByTheTemplateDrawn) {
  const game::GameContent content = Content();
  const std::vector<RunResult> runs = {
      MadeRun("casual", {A(5, Outcome::Lost, 0, 5, true, "Night Court"), A(5, Outcome::Won, 50, 10, true, "Beach Court")}),
      MadeRun("casual", {A(5, Outcome::Won, 80, 10, true, "Night Court")}),
  };
  const Report r = Summarise(runs, content, 10, 8);
  ASSERT_EQ(r.levels.size(), 1u);
  EXPECT_EQ(r.levels[0].name, "random");
  ASSERT_EQ(r.randoms.size(), 2u);  // Street Court was never drawn
  EXPECT_EQ(r.randoms[0].name, "Night Court");
  EXPECT_EQ(r.randoms[0].attempts, 2);
  EXPECT_EQ(r.randoms[0].wins, 1);
  EXPECT_EQ(r.randoms[1].name, "Beach Court");
  EXPECT_DOUBLE_EQ(r.randoms[1].wallLeftShareMedian, 0.5);
}

TEST(Report, HandsAreJudgedByWhatTheCardsDoNotByTheirNames) {
  game::GameContent content = Content();
  // Two cards under different names that do the same: +10 on the normal shooter.
  auto player = std::make_shared<game::PlayerContent>(*content.player);
  game::CardDef copy = player->cards.front();
  copy.Name = "Hot Hand";
  player->cards.push_back(copy);
  content.player = player;
  const std::vector<RunResult> runs = {MadeRun("attentive", {A(1, Outcome::Won, 100)},
                                           {{1, {"Power Shot", "Hot Hand", "Ricochet"}},
                                            {1, {"Power Shot", "Hot Hand", "Power Shot II"}},
                                            {1, {"Double Shot", "Fire Ball", "Bomb Ball"}}})};
  const Report r = Summarise(runs, content, 10, 8);
  ASSERT_EQ(r.cards.size(), 1u);
  const CardStats& c = r.cards[0].second;
  EXPECT_EQ(c.hands, 3);
  EXPECT_EQ(c.threeAlike, 1);
  EXPECT_EQ(c.twoAlike, 1);
  ASSERT_FALSE(c.byEffect.empty());
  EXPECT_EQ(c.byEffect.front(), (std::pair<std::string, int>{"Damage@0", 5}));
}

TEST(Report, ThePictureHasAChartForAttemptsAndOneForTheWall) {
  const game::GameContent content = Content();
  const std::vector<RunResult> runs = {MadeRun("attentive", {A(1, Outcome::Won, 90), A(2, Outcome::Won, 60)}),
                                       MadeRun("casual", {A(1, Outcome::Lost, 0, 3), A(1, Outcome::Won, 30)})};
  const std::string svg = FormatSvg(Summarise(runs, content, 10, 8));
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find("Attempts to win"), std::string::npos);
  EXPECT_NE(svg.find("Wall health left at a win"), std::string::npos);
  size_t lines = 0;
  for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++lines;
  EXPECT_EQ(lines, 4u);  // two policies, two charts
}

}  // namespace
}  // namespace hs::autoplay
