#include "app/autoplay/autoplay_options.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/common/cli_args.h"
#include "app/common/exit_status.h"
#include "platform/math/parse_number.h"

namespace hs::autoplay {

namespace {

// An int option within [lo, hi], or a message naming it.
std::optional<std::string> ParseBounded(const std::string& option, const std::string& v, int lo, int hi, int& out) {
  if (!ParseWholeNumber(v, out) || out < lo || out > hi)
    return option + ": '" + v + "' is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  return std::nullopt;
}

std::optional<std::string> ParsePolicies(const std::string& v, std::vector<Policy>& out) {
  out.clear();
  size_t start = 0;
  while (start <= v.size()) {
    const size_t comma = std::min(v.find(',', start), v.size());
    const std::string name = v.substr(start, comma - start);
    const Policy* p = FindPolicy(name);
    if (!p) return "--policy: unknown policy '" + name + "' (attentive, casual or idle)";
    out.push_back(*p);
    start = comma + 1;
  }
  return std::nullopt;
}

// The options that name a file or folder: an empty name is a missing value.
bool IsFileName(std::string_view option) {
  static constexpr std::string_view kNames[] = {"--csv", "--svg", "--runs-json", "--trace", "--content"};
  return std::find(std::begin(kNames), std::end(kNames), option) != std::end(kNames);
}

// Two outputs on standard output would be one stream that neither reader could take apart.
std::optional<std::string> OneOutputOnStdout(const AutoplayOptions& o) {
  std::vector<std::string> onStdout;
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {"--csv", &o.csv}, {"--svg", &o.svg}, {"--runs-json", &o.runsJson}, {"--trace", &o.campaign.trace}};
  for (const auto& [name, value] : outputs)
    if (*value == "-") onStdout.emplace_back(name);
  if (onStdout.size() < 2) return std::nullopt;
  return onStdout[0] + " and " + onStdout[1] + " both write to standard output (-); give one of them a file";
}

}  // namespace

const char* AutoplayUsage() noexcept {
  static const std::string text = std::string(
      "usage: hoopsiege autoplay [options]\n"
      "Plays the campaign headless with bot players that look at the screen and tap it, and prints a\n"
      "table per level: attempts to win (median, worst), real play time, wall health left at a win, the\n"
      "wave of each loss; then the random levels side by side and the cards dealt.\n"
      "  --policy LIST       attentive, casual, idle, or a comma-separated list (default: all three)\n"
      "  --levels N          levels to play from the save's level on (default 10)\n"
      "  --runs N            runs per policy, with seeds S, S+1, ... (default 20)\n"
      "  --seed S            the first seed (default 1)\n"
      "  --attempts N        attempt cap per level; a level not won by then is given up (default 8)\n"
      "  --stop-at-cap       end a run at the first level given up (default: go on from a save at the\n"
      "                      next level, as if the player had been given one)\n"
      "  --attempt-seconds S real seconds an attempt may last before it counts as stuck (default 900)\n"
      "  --save-dir DIR      start every run from a copy of this save folder, which is never written\n"
      "                      (default: a fresh save); one that cannot be read is bad input\n"
      "  --from-level N      start every run from a save at this 1-based level (default: a fresh save)\n"
      "  --jobs N            runs side by side, one process each (default: one per core)\n"
      "  --csv FILE          write the table as CSV\n"
      "  --svg FILE          write a picture of attempts and wall health per level and policy\n"
      "  --runs-json FILE    write every run (attempts, hands dealt) as JSON lines\n"
      "  --max-losses N      exit with status 1 when any run lost a level more than N times\n"
      "  --prefer WORDS      the card preference of the policies that pick by one: words of card names,\n"
      "                      best first, comma-separated (default: see docs/autoplay.md)\n"
      "  --trace FILE        write the game's trace, with the player's taps (one policy, one run)\n"
      "  --dt SECONDS        real seconds per frame, 0 < dt <= 0.25 (default 1/60)\n"
      "  --content DIR       the content folder (default: the one installed with the program)\n"
      "  --quiet             no progress lines\n"
      "  --help, -h          show this text\n"
      "Options take their value as --name VALUE or --name=VALUE; -- ends the options. A FILE of -\n"
      "is standard output (for one of the four at most); the table then goes to standard error.\n"
      "SIGINT or SIGTERM stops the runs (each removes its copy of the save) and prints no table.\n"
      "See docs/autoplay.md for the policies and the columns.\n") + frontend::kExitStatusHelp;
  return text.c_str();
}

std::variant<AutoplayOptions, AutoplayOptionError> ParseAutoplayOptions(const std::vector<std::string>& args) {
  static constexpr frontend::OptionSpec kOptions[] = {
      {"--help", false},          {"--quiet", false},      {"--stop-at-cap", false}, {"--policy", true},
      {"--levels", true},         {"--runs", true},        {"--seed", true},         {"--attempts", true},
      {"--attempt-seconds", true}, {"--save-dir", true},   {"--from-level", true},   {"--jobs", true},
      {"--csv", true},            {"--svg", true},         {"--runs-json", true},    {"--max-losses", true},
      {"--dt", true},             {"--content", true},     {"--trace", true},        {"--prefer", true}};
  auto read = frontend::ReadCommandLine(args, kOptions);
  if (auto* err = std::get_if<frontend::ArgError>(&read)) return AutoplayOptionError{err->message};
  const frontend::ReadArgs& words = std::get<frontend::ReadArgs>(read);
  if (!words.operands.empty())
    return AutoplayOptionError{"unexpected argument '" + words.operands[0] +
                               "' (hoopsiege autoplay takes options only; try --help)"};
  AutoplayOptions o;
  std::vector<std::string> preference;
  for (const frontend::ReadOption& opt : words.options) {
    const std::string a(opt.name);
    const std::string& v = opt.value;
    if (a == "--help") {
      o.help = true;
      continue;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (a == "--stop-at-cap") {
      o.campaign.stopAtGiveUp = true;
      continue;
    }
    std::optional<std::string> error;
    int n = 0;
    if (v.empty() && IsFileName(a)) {
      error = "option " + a + " needs a value";
    } else if (a == "--policy") {
      error = ParsePolicies(v, o.policies);
    } else if (a == "--levels") {
      error = ParseBounded(a, v, 1, 1000, o.campaign.levels);
    } else if (a == "--runs") {
      error = ParseBounded(a, v, 1, 100000, o.runs);
    } else if (a == "--seed") {
      if (!ParseWholeNumber(v, o.firstSeed) || o.firstSeed == 0) error = "--seed: '" + v + "' is not a whole number >= 1";
    } else if (a == "--attempts") {
      error = ParseBounded(a, v, 1, 1000, o.campaign.attemptCap);
    } else if (a == "--attempt-seconds") {
      if (!ParseDecimal(v, o.campaign.attemptSeconds) || o.campaign.attemptSeconds <= 0)
        error = "--attempt-seconds: '" + v + "' is not a number of seconds > 0";
    } else if (a == "--save-dir") {
      if (v.empty()) error = "--save-dir: the directory name is empty";
      o.campaign.fromSave = v;
    } else if (a == "--from-level") {
      error = ParseBounded(a, v, 1, 100000, n);
      o.campaign.fromLevel = n - 1;
    } else if (a == "--jobs") {
      error = ParseBounded(a, v, 1, 1024, o.jobs);
    } else if (a == "--csv") {
      o.csv = v;
    } else if (a == "--svg") {
      o.svg = v;
    } else if (a == "--prefer") {
      preference.clear();
      size_t start = 0;
      while (start <= v.size()) {
        const size_t comma = std::min(v.find(',', start), v.size());
        if (comma > start) preference.push_back(v.substr(start, comma - start));
        start = comma + 1;
      }
      if (preference.empty()) error = "--prefer: the list of words is empty";
    } else if (a == "--trace") {
      o.campaign.trace = v;
    } else if (a == "--runs-json") {
      o.runsJson = v;
    } else if (a == "--max-losses") {
      error = ParseBounded(a, v, 0, 1000, n);
      o.maxLosses = n;
    } else if (a == "--dt") {
      if (!ParseDecimal(v, o.campaign.dt) || o.campaign.dt <= 0 || o.campaign.dt > 0.25)
        error = "--dt: '" + v + "' is not a number of seconds in (0, 0.25]";
    } else {
      o.content = v;
    }
    if (error) return AutoplayOptionError{*error};
  }
  if (o.campaign.fromSave && o.campaign.fromLevel)
    return AutoplayOptionError{"--save-dir and --from-level cannot be used together"};
  if (std::optional<std::string> error = OneOutputOnStdout(o)) return AutoplayOptionError{*error};
  if (o.policies.empty()) o.policies = Policies();
  if (!preference.empty())
    for (Policy& p : o.policies)
      if (p.cards == CardRule::Preference) p.preference = preference;
  if (o.campaign.trace && (o.policies.size() != 1 || o.runs != 1))
    return AutoplayOptionError{"--trace needs one policy and one run (--policy NAME --runs 1)"};
  return o;
}

}  // namespace hs::autoplay
