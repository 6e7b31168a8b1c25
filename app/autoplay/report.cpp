/*
 * Turns a list of runs into medians and counts, then renders these as text, CSV or an SVG drawing.
 * Summarise comes first: it finds the span of levels played and, policy by policy, has the helpers
 * scan the whole run list again for level, random level and card figures. The formatters read
 * nothing but the resulting Report, so they can be called in any order. They rely on Summarise's
 * row order, grouped by policy with levels ascending, and on its convention that a level a run did
 * not win counts as attemptCap + 1 attempts.
 */
#include "app/autoplay/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "app/autoplay/policy.h"
#include "game/content/player_content.h"
#include "game/content/skill_kinds.h"

namespace hs::autoplay {

namespace {

// Takes its vector by value because it sorts it. An even count averages the middle pair: 1, 2, 3,
// 10 gives 2.5. An empty input gives 0, so callers that must tell "no data" from a real 0 check a
// count such as won.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The format must consume exactly one double; a result longer than 63 characters is cut.
std::string Printf(const char* format, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a);
  return buf;
}

// 1, 1.5, 2: a median of whole numbers.
std::string Count(double v) { return v == std::floor(v) ? Printf("%.0f", v) : Printf("%.1f", v); }

// Rounds to whole seconds before splitting, so 1.999 minutes becomes 120 s and prints "2:00";
// rounding the seconds part alone could give "1:60".
std::string Minutes(double minutes) {
  const int s = static_cast<int>(std::lround(minutes * 60));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

// ">8": more than the cap (the level was given up). Built piece by piece: g++ 12 at -O2 reports a
// false -Wrestrict on a literal joined to a string with operator+.
std::string AboveCap(int cap) {
  std::string s(1, '>');
  s += std::to_string(cap);
  return s;
}

// A median can fall between the cap and the given-up value: with a cap of 8, runs of 8 and 9 give
// 8.5, which also prints as ">8".
std::string Attempts(double v, int cap) { return v > cap ? AboveCap(cap) : Count(v); }

// "8:3 9:5": three losses in wave 8, five in wave 9.
std::string LossWaves(const std::vector<int>& waves, char sep) {
  // The ordered map lists the waves ascending, whatever order the losses came in.
  std::map<int, int> byWave;
  for (int w : waves) ++byWave[w];
  std::string out;
  for (auto [w, n] : byWave) {
    if (!out.empty()) out += sep;
    out += std::to_string(w) + ":" + std::to_string(n);
  }
  return out.empty() ? "-" : out;
}

// Follows the order of Policies(), not that of the runs. A run whose policy name is not in that
// list gets no rows in the report.
std::vector<std::string> PolicyOrder(const std::vector<RunResult>& runs) {
  std::vector<std::string> order;
  for (const Policy& p : Policies())
    for (const RunResult& r : runs)
      if (r.policy == p.name) {
        // The break leaves the loop over runs, so a policy is added once however many runs it has.
        order.emplace_back(p.name);
        break;
      }
  return order;
}

// Builds one row from the runs of one policy. Attempts and minutes are collected per run, wall
// figures per winning attempt, so the medians can rest on different numbers of samples.
LevelRow SummariseLevel(const std::string& policy, int level, const std::vector<RunResult>& runs,
                        const game::GameContent& content, int cap) {
  LevelRow row;
  row.policy = policy;
  row.level = level;
  // A level index past the designed levels has no single name, as its attempts may have been at
  // different random levels.
  row.name = level < static_cast<int>(content.levels.size()) ? content.levels[static_cast<size_t>(level)].name : "random";
  std::vector<double> attempts, minutes, wallLeft, wallShare;
  for (const RunResult& r : runs) {
    if (r.policy != policy) continue;
    int tries = 0;
    bool won = false;
    double seconds = 0;
    for (const Attempt& a : r.attempts) {
      if (a.level != level) continue;
      // Counts every outcome, including attempts neither won nor lost; their play time is added as
      // well.
      ++tries;
      seconds += a.playSeconds;
      if (a.outcome == Outcome::Won) {
        won = true;
        wallLeft.push_back(a.wallLeft);
        wallShare.push_back(a.wallMax > 0 ? a.wallLeft / a.wallMax : 0);
        if (a.wallLeft >= a.wallMax) ++row.untouchedWins;
      } else if (a.outcome == Outcome::Lost) {
        row.lossWaves.push_back(a.wave);
      }
    }
    // A run that never reached the level is left out, so it does not pull the medians towards 0.
    if (tries == 0) continue;
    ++row.runs;
    row.won += won ? 1 : 0;
    // An unwon level enters as cap + 1 rather than its real number of tries. With a cap of 8, runs
    // of 2, 3 and a failure give 2, 3, 9: median 3, worst 9.
    attempts.push_back(won ? tries : cap + 1);
    minutes.push_back(seconds / 60);
  }
  row.attemptsMedian = Median(attempts);
  row.attemptsWorst = attempts.empty() ? 0 : static_cast<int>(*std::max_element(attempts.begin(), attempts.end()));
  row.playMinutesMedian = Median(minutes);
  row.wallLeftMedian = Median(wallLeft);
  row.wallLeftShareMedian = Median(wallShare);
  return row;
}

// Matches attempts by level name, not index, so one random level is pooled over all the positions
// it was drawn for. Rows with no attempts are returned too; Summarise drops them.
std::vector<RandomRow> SummariseRandoms(const std::string& policy, const std::vector<RunResult>& runs,
                                        const game::GameContent& content) {
  std::vector<RandomRow> rows;
  for (const game::LevelDef& def : content.randomLevels) {
    RandomRow row;
    row.policy = policy;
    row.name = def.name;
    std::vector<double> share;
    for (const RunResult& r : runs) {
      if (r.policy != policy) continue;
      for (const Attempt& a : r.attempts) {
        // Stuck attempts stay out of the win rate here, though SummariseLevel counts them as
        // tries.
        if (!a.random || a.levelName != def.name || a.outcome == Outcome::Stuck) continue;
        ++row.attempts;
        if (a.outcome == Outcome::Won) {
          ++row.wins;
          share.push_back(a.wallMax > 0 ? a.wallLeft / a.wallMax : 0);
        }
      }
    }
    row.wallLeftShareMedian = Median(share);
    rows.push_back(row);
  }
  return rows;
}

CardStats SummariseCards(const std::string& policy, const std::vector<RunResult>& runs, const game::GameContent& content) {
  CardStats stats;
  std::map<std::string, int> byEffect;
  for (const RunResult& r : runs) {
    if (r.policy != policy) continue;
    for (const Hand& h : r.hands) {
      // A hand of fewer than three cards counts neither as a hand nor towards the effects dealt.
      if (h.cards.size() < 3) continue;
      ++stats.hands;
      std::map<std::string, int> inHand;
      for (const std::string& c : h.cards) {
        // Compares effects, not names: two differently named cards with the same effect key count
        // as alike.
        const std::string e = CardEffect(content, c);
        ++inHand[e];
        ++byEffect[e];
      }
      int most = 0;
      for (auto& [e, n] : inHand) most = std::max(most, n);
      if (most >= 3) ++stats.threeAlike;
      else if (most == 2) ++stats.twoAlike;
    }
  }
  // The map hands over its effects in alphabetical order, and the stable sort keeps that order
  // among equal counts, so the output is repeatable.
  stats.byEffect.assign(byEffect.begin(), byEffect.end());
  std::stable_sort(stats.byEffect.begin(), stats.byEffect.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return stats;
}

// 100.0 comes first so that the division is done in doubles: 1 of 8 gives "12.5 %".
std::string Percent(int part, int whole) { return whole ? Printf("%.1f %%", 100.0 * part / whole) : "-"; }

}  // namespace

std::string CardEffect(const game::GameContent& content, const std::string& cardName) {
  // Without player content, or with an unknown name, the card's own name serves as its effect, so
  // it is still counted.
  if (!content.player) return cardName;
  for (const game::CardDef& c : content.player->cards)
    if (c.Name == cardName) return game::SkillEffectKey(c.skill, c.characterIndex);
  return cardName;
}

Report Summarise(const std::vector<RunResult>& runs, const game::GameContent& content, int levels, int attemptCap) {
  Report report;
  report.attemptCap = attemptCap;
  // highest is one past the last level played, first the lowest one. Starting first at highest
  // makes both 0 when there are no attempts, and the level loop below then does nothing.
  int highest = 0;
  for (const RunResult& r : runs)
    for (const Attempt& a : r.attempts) highest = std::max(highest, a.level + 1);
  int first = highest;
  for (const RunResult& r : runs)
    for (const Attempt& a : r.attempts) first = std::min(first, a.level);
  // An exclusive end index, not a number of levels, when play starts later: levels 4 to 9 played
  // with levels = 3 give min(10, 7) = 7, so rows for 4, 5 and 6.
  report.levelCount = std::min(highest, first + levels);
  for (const std::string& policy : PolicyOrder(runs)) {
    for (int level = first; level < report.levelCount; ++level) {
      LevelRow row = SummariseLevel(policy, level, runs, content, attemptCap);
      if (row.runs > 0) report.levels.push_back(std::move(row));
    }
    for (RandomRow& row : SummariseRandoms(policy, runs, content))
      if (row.attempts > 0) report.randoms.push_back(std::move(row));
    report.cards.emplace_back(policy, SummariseCards(policy, runs, content));
  }
  return report;
}

std::string FormatTable(const Report& report) {
  std::string out;
  char line[512];
  std::string policy;
  for (const LevelRow& r : report.levels) {
    // A change of policy starts a new heading, so rows of one policy must be adjacent.
    if (r.policy != policy) {
      policy = r.policy;
      std::snprintf(line, sizeof line, "\n%s\n%-5s %-20s %5s %4s %8s %6s %8s %9s %7s %9s  %s\n", policy.c_str(), "level",
                    "name", "runs", "won", "att.med", "worst", "time.med", "wall.med", "wall%", "untouched",
                    "losses by wave (wave:count)");
      out += line;
    }
    // The temporary strings behind the c_str() calls live until the end of this statement, long
    // enough for snprintf to copy them. Wall columns show "-" without a win, since their median
    // would read as a real 0.
    std::snprintf(line, sizeof line, "%-5d %-20s %5d %4d %8s %6s %8s %9s %7s %9s  %s\n", r.level + 1, r.name.c_str(),
                  r.runs, r.won, Attempts(r.attemptsMedian, report.attemptCap).c_str(),
                  Attempts(r.attemptsWorst, report.attemptCap).c_str(), Minutes(r.playMinutesMedian).c_str(),
                  r.won ? Count(std::round(r.wallLeftMedian * 10) / 10).c_str() : "-",
                  r.won ? Printf("%.0f %%", 100 * r.wallLeftShareMedian).c_str() : "-",
                  r.won ? (std::to_string(r.untouchedWins) + "/" + std::to_string(r.won)).c_str() : "-",
                  LossWaves(r.lossWaves, ' ').c_str());
    out += line;
  }
  if (!report.randoms.empty()) {
    out += "\nrandom levels (every attempt at a level drawn from the random pool)\n";
    std::snprintf(line, sizeof line, "%-10s %-16s %8s %6s %9s %9s\n", "policy", "name", "attempts", "wins", "win rate",
                  "wall%.med");
    out += line;
    for (const RandomRow& r : report.randoms) {
      std::snprintf(line, sizeof line, "%-10s %-16s %8d %6d %9s %9s\n", r.policy.c_str(), r.name.c_str(), r.attempts,
                    r.wins, Percent(r.wins, r.attempts).c_str(),
                    r.wins ? Printf("%.0f %%", 100 * r.wallLeftShareMedian).c_str() : "-");
      out += line;
    }
  }
  out += "\ncards dealt\n";
  for (const auto& [p, c] : report.cards) {
    std::snprintf(line, sizeof line, "%-10s %4d hands, three alike %s, two alike %s; by effect:", p.c_str(), c.hands,
                  Percent(c.threeAlike, c.hands).c_str(), Percent(c.twoAlike, c.hands).c_str());
    out += line;
    // The shares are taken of all cards in the counted hands, so a policy's effects add up to 100
    // % apart from rounding.
    int dealt = 0;
    for (const auto& e : c.byEffect) dealt += e.second;
    for (const auto& [e, n] : c.byEffect) out += " " + e + " " + Percent(n, dealt);
    out += "\n";
  }
  return out;
}

// Keeps plain numbers for further processing: a given-up level appears as cap + 1, and wall values
// are 0 without a win, so read them together with the won column. Loss waves are joined with ';'
// to stay within one comma-separated field.
std::string FormatCsv(const Report& report) {
  std::string out =
      "policy,level,name,runs,won,attempts_median,attempts_worst,play_minutes_median,wall_left_median,"
      "wall_left_share_median,untouched_wins,loss_waves\n";
  char line[512];
  for (const LevelRow& r : report.levels) {
    std::snprintf(line, sizeof line, "%s,%d,%s,%d,%d,%g,%d,%.2f,%g,%.3f,%d,%s\n", r.policy.c_str(), r.level + 1,
                  r.name.c_str(), r.runs, r.won, r.attemptsMedian, r.attemptsWorst, r.playMinutesMedian,
                  r.wallLeftMedian, r.wallLeftShareMedian, r.untouchedWins, LossWaves(r.lossWaves, ';').c_str());
    out += line;
  }
  return out;
}

namespace {

// Colours are tied to the name, not to the drawing order, so a policy keeps its colour when
// another is absent.
const char* PolicyColour(const std::string& policy) {
  if (policy == "attentive") return "#1f77b4";
  if (policy == "casual") return "#ff7f0e";
  if (policy == "idle") return "#7f7f7f";
  return "#2ca02c";
}

// One chart of the picture: a value per level and policy, as lines with dots.
struct Chart {
  // top and height are in SVG units; maxValue is the value drawn at the top edge.
  double top = 0, height = 0;
  double maxValue = 1;
  std::string title, axis;
};

}  // namespace

std::string FormatSvg(const Report& report) {
  int first = report.levelCount, last = 0;
  for (const LevelRow& r : report.levels) {
    first = std::min(first, r.level);
    last = std::max(last, r.level);
  }
  const double left = 70, width = 640, chartHeight = 220, gap = 70;
  // At least 1, so that step never divides by zero or a negative span when there are no rows.
  const int levels = std::max(1, last - first + 1);
  const double step = width / levels;
  // Centres a level in its column: with 4 levels step is 160, putting the first at x = 150 and the
  // next at 310.
  auto xOf = [&](int level) { return left + step * (level - first + 0.5); };
  const Chart charts[2] = {
      {50, chartHeight, static_cast<double>(report.attemptCap + 1), "Attempts to win (median, bar to the worst run)",
       "attempts"},
      {50 + chartHeight + gap, chartHeight, 1.0, "Wall health left at a win (median share of the start)", "wall"}};
  const double totalHeight = 50 + 2 * chartHeight + gap + 60;
  std::string svg;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" font-family=\"sans-serif\" "
                "font-size=\"12\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
                left + width + 140, totalHeight);
  svg += buf;
  for (int c = 0; c < 2; ++c) {
    const Chart& ch = charts[c];
    // SVG's y grows downwards, hence the 1 minus. Values above maxValue are held at the top edge.
    // With maxValue 9, a value of 3 in the first chart lands at 50 + 220 * 2/3 = 196.7.
    auto yOf = [&](double v) { return ch.top + ch.height * (1 - std::min(v, ch.maxValue) / ch.maxValue); };
    std::snprintf(buf, sizeof buf, "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14\" font-weight=\"bold\">%s</text>\n", left,
                  ch.top - 16, ch.title.c_str());
    svg += buf;
    // Grid lines and their labels.
    const int ticks = c == 0 ? report.attemptCap + 1 : 4;
    for (int t = 0; t <= ticks; ++t) {
      const double v = ch.maxValue * t / ticks;
      const double y = yOf(v);
      std::string label = c == 0 ? (t == ticks ? AboveCap(report.attemptCap) : std::to_string(t))
                                 : Printf("%.0f%%", 100 * v);
      std::snprintf(buf, sizeof buf,
                    "<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#ddd\"/>"
                    "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n",
                    left, y, left + width, y, left - 6, y + 4, label.c_str());
      svg += buf;
    }
    for (int level = first; level <= last; ++level) {
      std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">%d</text>\n", xOf(level),
                    ch.top + ch.height + 16, level + 1);
      svg += buf;
    }
    std::snprintf(buf, sizeof buf, "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">level</text>\n", left + width / 2,
                  ch.top + ch.height + 32);
    svg += buf;
    // One line per policy; a small sideways shift keeps dots of equal value apart, and the dots go
    // over every line so that a line never hides another policy's dot.
    std::set<std::string> seen;
    std::string dots;
    int index = 0;
    for (const LevelRow& r : report.levels) {
      // The first row of a policy triggers drawing its whole line; its later rows are skipped
      // here.
      if (!seen.insert(r.policy).second) continue;
      // Gives -6, 0 and 6 for the first three policies. index is already advanced when the legend
      // below uses it, so the entries start 20 units under the chart's top.
      const double shift = (index++ - 1) * 6.0;
      const char* colour = PolicyColour(r.policy);
      std::string points;
      for (const LevelRow& q : report.levels) {
        if (q.policy != r.policy) continue;
        double v = c == 0 ? q.attemptsMedian : q.wallLeftShareMedian;
        // A level without a win has no wall share; the line runs straight from the neighbouring
        // levels across the gap.
        if (c == 1 && q.won == 0) continue;
        const double x = xOf(q.level) + shift, y = yOf(v);
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", x, y);
        points += buf;
        // The bar goes straight into svg while the circle waits in dots: SVG paints in document
        // order, so later elements cover earlier ones.
        if (c == 0) {
          std::snprintf(buf, sizeof buf, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"2\" opacity=\"0.45\"/>\n",
                        x, y, x, yOf(q.attemptsWorst), colour);
          svg += buf;
        }
        std::snprintf(buf, sizeof buf, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"/>\n", x, y, colour);
        dots += buf;
      }
      std::snprintf(buf, sizeof buf, "<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n",
                    points.c_str(), colour);
      svg += buf;
      // Both charts share the colours, so the legend is written just once, beside the first.
      if (c == 0) {
        std::snprintf(buf, sizeof buf,
                      "<rect x=\"%.0f\" y=\"%.0f\" width=\"14\" height=\"14\" fill=\"%s\"/><text x=\"%.0f\" y=\"%.0f\">%s</text>\n",
                      left + width + 20, ch.top + 20.0 * index, colour, left + width + 40, ch.top + 20.0 * index + 12,
                      r.policy.c_str());
        svg += buf;
      }
    }
    svg += dots;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace hs::autoplay
