// record_book.h: the player's records and totals, kept in the save store under keys of their own.
//
// Per level, by the level's number as the menu shows it (1 is the tutorial, the stored index + 1):
//   records.<n>.wall      int 0..100  the most wall left at a win, in percent of the wall's full health
//   records.<n>.time      int >= 0    the fastest win: whole seconds of play at the win (the wave
//                                     panel's count, which the success panel's time line reads a
//                                     moment later, so that line can show a second more)
//   records.<n>.attempts  int >= 1    the fewest attempts a win took
//   records.<n>.tries     int >= 0    attempts begun since the level's last win, the one under way
//                                     included: the counter that a win turns into `attempts`
// A level has a win on record once its `wall` key exists; then `time` and `attempts` exist too.
// Totals over every attempt (see record_keeper.h for what each counts):
//   stats.levelsWon  stats.playSeconds  stats.enemiesDefeated  stats.coinsEarned  stats.barrelsBlown
// Read, never written here: daily.best, the daily challenge's best wall left (int 0..100, percent);
// the stats show "—" for it while the key is absent.
//
// No key of the game starts with "records.", "stats." or "daily.": the game's keys are fixed names
// ("level", "Money", "FirstAttemp", "TutorialFinish") and upgrade names followed by "level". Damaged
// values are read the way the store reads the game's own: a value outside its range reads as the
// nearer end and is told once per key (KeyValueStore::GetIntInRange), a key holding a float reads as
// missing. A key under "records." that names no level number and field is not the book's and is
// left alone. Totals stop at the largest int rather than wrap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/kv_store.h"

namespace hs::game {

// The star rule: three stars for a win with at least this much of the wall left (percent), two for
// at least kTwoStarWall, one for any win.
inline constexpr int kThreeStarWall = 75;
inline constexpr int kTwoStarWall = 40;
inline constexpr int kMaxStars = 3;
[[nodiscard]] constexpr int StarsFor(int wallPercent) noexcept {
  return wallPercent >= kThreeStarWall ? 3 : wallPercent >= kTwoStarWall ? 2 : 1;
}
// The rule in words, as the success panel explains it.
[[nodiscard]] std::string StarRuleText();
// The wall left as a whole percent of its full health, rounded down, in 0..100 (0 for a wall that
// had no health to begin with).
[[nodiscard]] int WallPercent(float left, float full) noexcept;

// The highest level number a key may name: the stored index's cap plus one.
inline constexpr int kMaxRecordLevel = 1'000'000;

// Whether the key is one the book writes (records.* or stats.*).
[[nodiscard]] bool IsRecordsKey(std::string_view key) noexcept;

struct LevelRecord {
  int level = 0;
  bool won = false;  // a win is on record: wall, time and attempts hold the bests
  int wall = 0;
  int time = 0;
  int attempts = 0;
  int tries = 0;

  [[nodiscard]] int stars() const noexcept { return won ? StarsFor(wall) : 0; }
  bool operator==(const LevelRecord&) const = default;
};

// A win measured against the level's records, and which of them it beat.
struct RecordedWin {
  LevelRecord before;
  LevelRecord after;
  int wall = 0;      // this win's
  int time = 0;
  int attempts = 0;
  bool first = false;  // the level's first win on record: every field is set, none is "beaten"
  bool newWall = false;
  bool newTime = false;
  bool newAttempts = false;

  [[nodiscard]] bool beatARecord() const noexcept { return newWall || newTime || newAttempts; }
  [[nodiscard]] int stars() const noexcept { return StarsFor(wall); }
};

struct Stats {
  int levelsWon = 0;
  int playSeconds = 0;
  int enemiesDefeated = 0;
  int coinsEarned = 0;
  int barrelsBlown = 0;
  bool operator==(const Stats&) const = default;
};

class RecordBook {
 public:
  static constexpr std::string_view kDailyBestKey = "daily.best";

  explicit RecordBook(KeyValueStore& store) noexcept : store_(store) {}

  [[nodiscard]] LevelRecord Read(int level);
  // Counts an attempt begun on the level and gives its tries, this one included.
  int BeginAttempt(int level);
  // Records a win of the level: the attempts it took are its tries (at least 1), the tries start
  // again from 0, and each field this win beats (or every field, on the first win) is written.
  RecordedWin RecordWin(int level, int wallPercent, int seconds);
  // Every level with a key of its own, highest number first.
  [[nodiscard]] std::vector<LevelRecord> Levels();

  [[nodiscard]] Stats ReadStats();
  // Adds each total of `delta` to the stored one; a total that does not change is not written.
  void AddStats(const Stats& delta);
  [[nodiscard]] std::optional<int> DailyBest();

  [[nodiscard]] static std::string Key(int level, std::string_view field);

 private:
  KeyValueStore& store_;
};

}  // namespace hs::game
