// The record book on a store of its own: the star rule, how a win meets the records, the attempts
// counter, the totals, and what damaged or foreign keys read as.
#include "game/records/record_book.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace hs::game {
namespace {

TEST(StarRule, StarsFollowTheWallLeft) {
  struct Case {
    int wall, stars;
  };
  for (const Case c : {Case{100, 3}, {75, 3}, {74, 2}, {40, 2}, {39, 1}, {1, 1}, {0, 1}})
    EXPECT_EQ(StarsFor(c.wall), c.stars) << c.wall << " %";
  // The rule in words names the same thresholds.
  EXPECT_EQ(StarRuleText(), "★★★ wall 75 % or more · ★★ 40 % or more · ★ any win");
}

TEST(StarRule, TheWallLeftIsAWholePercentRoundedDownWithinZeroAndAHundred) {
  struct Case {
    float left, full;
    int percent;
  };
  const Case cases[] = {{100, 100, 100}, {99.9f, 100, 99}, {40, 100, 40}, {75, 150, 50}, {0, 100, 0},
                        {-15, 100, 0},   {130, 120, 100}, {50, 0, 0},    {NAN, 100, 0}, {50, INFINITY, 0}};
  for (const Case& c : cases) EXPECT_EQ(WallPercent(c.left, c.full), c.percent) << c.left << " of " << c.full;
}

TEST(RecordsKeys, OnlyTheBooksPrefixesAreItsOwn) {
  for (const char* key : {"records.3.wall", "records.x", "stats.levelsWon", "stats."}) EXPECT_TRUE(IsRecordsKey(key)) << key;
  for (const char* key : {"level", "Money", "FirstAttemp", "Damagelevel", "settings.sound", "daily.best", "record.3",
                          "Records.3.wall"})
    EXPECT_FALSE(IsRecordsKey(key)) << key;
}

class RecordBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.onMessage = [this](std::string_view line) { messages.emplace_back(line); };
  }
  // Begins `tries` attempts on the level, then wins it.
  RecordedWin Win(int level, int tries, int wall, int seconds) {
    for (int i = 0; i < tries; ++i) book.BeginAttempt(level);
    return book.RecordWin(level, wall, seconds);
  }

  KeyValueStore store;
  RecordBook book{store};
  std::vector<std::string> messages;
};

TEST_F(RecordBookTest, AWinBeatsOnlyWhatItBeatsAndTheAttemptsStartAgain) {
  struct Step {
    int tries, wall, seconds;
    // Expected: what it beat, and the records after it.
    bool first, newWall, newTime, newAttempts;
    int bestWall, bestTime, bestAttempts;
  };
  const Step steps[] = {
      {3, 50, 200, true, false, false, false, 50, 200, 3},   // the first win sets all three
      {1, 40, 250, false, false, false, true, 50, 200, 1},   // worse wall and time, fewer attempts
      {2, 50, 200, false, false, false, false, 50, 200, 1},  // a tie beats nothing
      {1, 90, 180, false, true, true, false, 90, 180, 1},    // better wall and time
  };
  for (const Step& s : steps) {
    const RecordedWin w = Win(4, s.tries, s.wall, s.seconds);
    const std::string at = "win with " + std::to_string(s.tries) + " tries, " + std::to_string(s.wall) + " %";
    EXPECT_EQ(w.attempts, s.tries) << at;
    EXPECT_EQ(w.first, s.first) << at;
    EXPECT_EQ(w.newWall, s.newWall) << at;
    EXPECT_EQ(w.newTime, s.newTime) << at;
    EXPECT_EQ(w.newAttempts, s.newAttempts) << at;
    const LevelRecord r = book.Read(4);
    EXPECT_EQ(r, w.after) << at;
    EXPECT_EQ((LevelRecord{4, true, s.bestWall, s.bestTime, s.bestAttempts, 0}), r) << at;
  }
  // Other levels are untouched.
  EXPECT_EQ(book.Read(3), (LevelRecord{3, false, 0, 0, 0, 0}));
}

TEST_F(RecordBookTest, AWinThatBeganNoAttemptTookOne) {
  // A save edited to 0 tries, or a win the counter never saw: the win still took an attempt.
  EXPECT_EQ(book.RecordWin(2, 80, 100).attempts, 1);
  EXPECT_EQ(book.Read(2).attempts, 1);
}

TEST_F(RecordBookTest, TheAttemptsCounterLivesInTheStoreUntilTheWin) {
  EXPECT_EQ(book.BeginAttempt(7), 1);
  EXPECT_EQ(book.BeginAttempt(7), 2);
  EXPECT_EQ(store.GetInt("records.7.tries"), 2);
  EXPECT_FALSE(book.Read(7).won);
  book.RecordWin(7, 60, 120);
  EXPECT_EQ(store.GetInt("records.7.tries", -1), 0);
  EXPECT_EQ(book.BeginAttempt(7), 1);
  // A counter at the largest int stays there rather than wrapping to a negative count.
  store.SetInt("records.8.tries", INT_MAX);
  EXPECT_EQ(book.BeginAttempt(8), INT_MAX);
}

TEST_F(RecordBookTest, DamagedValuesReadAsTheNearerEndOnceToldAndAFloatWallIsNoWin) {
  store.SetInt("records.2.wall", 250);
  store.SetInt("records.2.time", -40);
  store.SetInt("records.2.attempts", 0);
  store.SetInt("records.2.tries", -3);
  const LevelRecord r = book.Read(2);
  EXPECT_EQ(r, (LevelRecord{2, true, 100, 0, 1, 0}));
  EXPECT_EQ(messages.size(), 4u);
  (void)book.Read(2);
  EXPECT_EQ(messages.size(), 4u) << "each key is told once";
  EXPECT_NE(messages[0].find("records.2"), std::string::npos) << messages[0];

  store.SetFloat("records.5.wall", 80.5f);
  store.SetInt("records.5.time", 90);
  EXPECT_FALSE(book.Read(5).won);
  // The next win there is its first and writes an int over the float.
  EXPECT_TRUE(book.RecordWin(5, 70, 100).first);
  EXPECT_EQ(store.GetInt("records.5.wall"), 70);
}

TEST_F(RecordBookTest, TheLevelsPlayedAreThoseWithAKeyOfTheirOwnHighestFirst) {
  store.SetInt("records.2.wall", 50);
  store.SetInt("records.2.time", 100);
  store.SetInt("records.2.attempts", 1);
  store.SetInt("records.10.tries", 3);
  store.SetInt("records.9.attempts", 2);
  store.SetInt("records.1000000.tries", 1);
  // Not the book's: no level number, a number it never writes, or no field of a level.
  for (const char* key : {"records.abc.wall", "records.0.wall", "records.01.wall", "records.-3.wall", "records.3.color",
                          "records.4", "records..wall", "records.1000001.tries", "records.99999999999.wall",
                          "records.6.wall.x", "stats.levelsWon", "level"})
    store.SetInt(key, 1);
  std::vector<int> levels;
  for (const LevelRecord& r : book.Levels()) levels.push_back(r.level);
  EXPECT_EQ(levels, (std::vector<int>{1000000, 10, 9, 2}));
  EXPECT_EQ(book.Levels()[1], (LevelRecord{10, false, 0, 0, 0, 3}));
}

TEST_F(RecordBookTest, TotalsAddUpWriteOnlyWhatChangesAndStopAtTheLargestInt) {
  EXPECT_EQ(book.ReadStats(), Stats{});
  book.AddStats({1, 120, 30, 250, 2});
  book.AddStats({0, 60, 5, 0, 0});
  EXPECT_EQ(book.ReadStats(), (Stats{1, 180, 35, 250, 2}));
  const auto changes = store.ChangeCount();
  book.AddStats({});
  EXPECT_EQ(store.ChangeCount(), changes) << "nothing to add writes nothing";
  EXPECT_FALSE(store.HasKey("stats.unknown"));

  store.SetInt("stats.enemiesDefeated", INT_MAX - 1);
  book.AddStats({0, 0, 10, 0, 0});
  EXPECT_EQ(book.ReadStats().enemiesDefeated, INT_MAX);
  store.SetInt("stats.coinsEarned", -20);  // damaged: reads as 0, once told
  EXPECT_EQ(book.ReadStats().coinsEarned, 0);
  book.AddStats({0, 0, 0, 5, 0});
  EXPECT_EQ(store.GetInt("stats.coinsEarned"), 5);
}

TEST_F(RecordBookTest, TheDailyBestIsReadOnlyWhenItHoldsAnInt) {
  EXPECT_EQ(book.DailyBest(), std::nullopt);
  store.SetInt("daily.best", 82);
  EXPECT_EQ(book.DailyBest(), 82);
  store.SetInt("daily.best", 300);
  EXPECT_EQ(book.DailyBest(), 100);
  store.SetFloat("daily.best", 60.0f);
  EXPECT_EQ(book.DailyBest(), std::nullopt);
}

}  // namespace
}  // namespace hs::game
