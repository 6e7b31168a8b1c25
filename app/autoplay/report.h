// report.h: what the autoplay runs measured, as a table per level, CSV and one SVG picture.
//
// Per policy and level: how many runs reached it and won it, the attempts it took to win (median
// and worst over the runs; a level given up counts as one more than the cap and shows as ">cap"),
// the real play time spent on it (all attempts), the wall's health left at a win (median, also as
// a share of the wall's health at the start) and how many of the wins left the wall untouched,
// and the wave in which each loss came. Below that: the random levels side by side (the band
// they lie in), and the cards dealt (how many hands held two or three cards of the same effect).
#pragma once

#include <string>
#include <vector>

#include "app/autoplay/campaign.h"
#include "game/content/content.h"

namespace hs::autoplay {

struct LevelRow {
  std::string policy;
  int level = 0;           // 0-based
  std::string name;        // the designed level's name, or "random"
  int runs = 0;            // runs that reached it
  int won = 0;             // runs that won it
  double attemptsMedian = 0;
  int attemptsWorst = 0;   // cap + 1 when some run gave it up
  double playMinutesMedian = 0;
  double wallLeftMedian = 0;      // at a win
  double wallLeftShareMedian = 0; // at a win, 0..1 of the wall's health at the start
  int untouchedWins = 0;
  std::vector<int> lossWaves;     // one entry per loss, the 1-based wave
};

struct RandomRow {
  std::string policy;
  std::string name;
  int attempts = 0;
  int wins = 0;
  double wallLeftShareMedian = 0;  // at a win
};

struct CardStats {
  int hands = 0;
  int threeAlike = 0;   // hands whose three cards do the same thing
  int twoAlike = 0;     // hands with exactly two cards that do the same thing
  std::vector<std::pair<std::string, int>> byEffect;  // cards dealt per effect, most first
};

struct Report {
  std::vector<LevelRow> levels;
  std::vector<RandomRow> randoms;
  std::vector<std::pair<std::string, CardStats>> cards;  // per policy
  int attemptCap = 0;
  int levelCount = 0;
};

[[nodiscard]] Report Summarise(const std::vector<RunResult>& runs, const game::GameContent& content, int levels,
                               int attemptCap);

[[nodiscard]] std::string FormatTable(const Report& report);
[[nodiscard]] std::string FormatCsv(const Report& report);
[[nodiscard]] std::string FormatSvg(const Report& report);

// A card's effect as the game applies it: its skill and, for the skills that take one, the
// roster position ("NormalBallDamage@0"); the name itself when the content has no such card.
[[nodiscard]] std::string CardEffect(const game::GameContent& content, const std::string& cardName);

}  // namespace hs::autoplay
