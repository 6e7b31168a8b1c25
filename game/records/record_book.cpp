#include "game/records/record_book.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>
#include <variant>

namespace hs::game {

namespace {

constexpr std::string_view kRecordsPrefix = "records.";
constexpr std::string_view kStatsPrefix = "stats.";

// The fields of a level's record, with the range a stored value is read into.
struct FieldRange {
  std::string_view name;
  int lo, hi;
};
constexpr FieldRange kWall{"wall", 0, 100};
constexpr FieldRange kTime{"time", 0, INT_MAX};
constexpr FieldRange kAttempts{"attempts", 1, INT_MAX};
constexpr FieldRange kTries{"tries", 0, INT_MAX};
constexpr FieldRange kLevelFields[] = {kWall, kTime, kAttempts, kTries};

struct StatKey {
  std::string_view key;
  int Stats::*value;
};
constexpr StatKey kStatKeys[] = {
    {"stats.levelsWon", &Stats::levelsWon},
    {"stats.playSeconds", &Stats::playSeconds},
    {"stats.enemiesDefeated", &Stats::enemiesDefeated},
    {"stats.coinsEarned", &Stats::coinsEarned},
    {"stats.barrelsBlown", &Stats::barrelsBlown},
};

// Whether the key holds an int: a float where an int belongs reads as missing.
bool HoldsInt(const KeyValueStore& store, std::string_view key) {
  const std::optional<StoreValue> v = store.Get(key);
  return v && std::holds_alternative<int>(*v);
}

int AddSaturating(int a, int b) noexcept {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The level number of a "records.<n>.<field>" key naming one of the fields, or 0.
int LevelOfKey(std::string_view key) noexcept {
  if (!key.starts_with(kRecordsPrefix)) return 0;
  key.remove_prefix(kRecordsPrefix.size());
  const size_t dot = key.find('.');
  if (dot == std::string_view::npos || dot == 0 || key[0] == '0') return 0;
  const std::string_view number = key.substr(0, dot);
  const std::string_view field = key.substr(dot + 1);
  int level = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), level);
  if (error != std::errc{} || end != number.data() + number.size() || level < 1 || level > kMaxRecordLevel) return 0;
  for (const FieldRange& f : kLevelFields)
    if (f.name == field) return level;
  return 0;
}

}  // namespace

std::string StarRuleText() {
  return "★★★ wall " + std::to_string(kThreeStarWall) + " % or more · ★★ " + std::to_string(kTwoStarWall) +
         " % or more · ★ any win";
}

int WallPercent(float left, float full) noexcept {
  if (!(full > 0) || !std::isfinite(left) || !std::isfinite(full)) return 0;
  const double share = std::floor(100.0 * static_cast<double>(left) / static_cast<double>(full));
  return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

bool IsRecordsKey(std::string_view key) noexcept {
  return key.starts_with(kRecordsPrefix) || key.starts_with(kStatsPrefix);
}

std::string RecordBook::Key(int level, std::string_view field) {
  return std::string(kRecordsPrefix) + std::to_string(level) + "." + std::string(field);
}

LevelRecord RecordBook::Read(int level) {
  LevelRecord r;
  r.level = level;
  auto read = [&](const FieldRange& f, int fallback) {
    return store_.GetIntInRange(Key(level, f.name), fallback, f.lo, f.hi);
  };
  r.tries = read(kTries, 0);
  // A wall that reads as missing (absent, or a float) means no win on record, whatever else is there.
  r.won = HoldsInt(store_, Key(level, kWall.name));
  if (!r.won) return r;
  r.wall = read(kWall, 0);
  r.time = read(kTime, 0);
  r.attempts = read(kAttempts, 1);
  return r;
}

int RecordBook::BeginAttempt(int level) {
  const int tries = AddSaturating(Read(level).tries, 1);
  store_.SetInt(Key(level, kTries.name), tries);
  return tries;
}

RecordedWin RecordBook::RecordWin(int level, int wallPercent, int seconds) {
  RecordedWin w;
  w.before = Read(level);
  w.wall = std::clamp(wallPercent, kWall.lo, kWall.hi);
  w.time = std::max(seconds, 0);
  w.attempts = std::max(w.before.tries, 1);
  w.first = !w.before.won;
  w.newWall = !w.first && w.wall > w.before.wall;
  w.newTime = !w.first && w.time < w.before.time;
  w.newAttempts = !w.first && w.attempts < w.before.attempts;
  if (w.first || w.newWall) store_.SetInt(Key(level, kWall.name), w.wall);
  if (w.first || w.newTime) store_.SetInt(Key(level, kTime.name), w.time);
  if (w.first || w.newAttempts) store_.SetInt(Key(level, kAttempts.name), w.attempts);
  store_.SetInt(Key(level, kTries.name), 0);
  w.after = Read(level);
  return w;
}

std::vector<LevelRecord> RecordBook::Levels() {
  std::set<int, std::greater<>> levels;
  for (const std::string& key : store_.Keys())
    if (const int level = LevelOfKey(key)) levels.insert(level);
  std::vector<LevelRecord> out;
  out.reserve(levels.size());
  for (int level : levels) out.push_back(Read(level));
  return out;
}

Stats RecordBook::ReadStats() {
  Stats s;
  for (const StatKey& k : kStatKeys) s.*k.value = store_.GetIntInRange(k.key, 0, 0, INT_MAX);
  return s;
}

void RecordBook::AddStats(const Stats& delta) {
  const Stats now = ReadStats();
  for (const StatKey& k : kStatKeys) {
    if (delta.*k.value == 0) continue;
    const int total = std::max(AddSaturating(now.*k.value, delta.*k.value), 0);
    if (!HoldsInt(store_, k.key) || store_.GetInt(k.key) != total) store_.SetInt(k.key, total);
  }
}

std::optional<int> RecordBook::DailyBest() {
  if (!HoldsInt(store_, kDailyBestKey)) return std::nullopt;
  return store_.GetIntInRange(kDailyBestKey, 0, 0, 100);
}

}  // namespace hs::game
