// soak_drill: a few hundred chained headless attempts with random input over one kept save, with the
// game's invariants checked after each.
//
//   soak_drill PROGRAM CONTENT_DIR [--attempts N] [--budget SECONDS] [--seed S] [--play SECONDS]
//
// Each attempt plays up to --play seconds (default 25) of a random script (seeded): taps anywhere,
// taps on coins and barrels, clicks on Start, Next, Retry, the cards and the upgrades, and the
// developer keys, all on the save the attempts before it left. After each attempt:
//   - the program exited 0 and printed nothing on standard error,
//   - the dump has no null (a NaN or infinity is written as null) and no non-finite number,
//   - coins >= 0, and the wall's health is within [0, its full value],
//   - every enemy in the dump is alive (health > 0) and in the lane (x within the spawn range, z
//     between the nearest wall and the farthest spawn distance of the content),
//   - the level index never decreases from one attempt to the next.
// Stops after N attempts or when the time budget is spent (default 300 attempts, 600 s), prints the
// figures and exits 1 at the first broken invariant, naming the attempt and its seed.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/drills/child_process.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace hs::drill;

namespace {

// The enemies' spawn x range (EnemyManager::kSpawnMinX/MaxX) and the lane's ends from the content.
struct Lane {
  double minX = -10, maxX = 11;
  double nearZ = 0, farZ = 0;
};

Lane LaneOf(const fs::path& content) {
  Lane lane;
  const json levels = json::parse(ReadText(content / "levels.json"), nullptr, false);
  bool first = true;
  for (const char* list : {"levels", "randomLevels"}) {
    if (!levels.is_object() || !levels.contains(list)) continue;
    for (const json& l : levels[list]) {
      const double wall = l.value("wallZ", 0.0), range = l.value("range", 60.0);
      lane.nearZ = first ? wall : std::min(lane.nearZ, wall);
      lane.farZ = first ? range : std::max(lane.farZ, range);
      first = false;
    }
  }
  return lane;
}

std::string RandomScript(std::mt19937& random, double seconds) {
  static const char* kButtons[] = {"StartButton", "NextButton",    "RetryButton",   "Card0",     "Card1",
                                   "Card2",       "DamageUpgrade", "HealthUpgrade", "RateUpgrade"};
  static const char* kKeys[] = {"N", "E", "L", "H", "J", "A", "K", "B", "F", "M", "Space"};
  std::uniform_real_distribution<double> gap(0.02, 0.8), unit(0, 1);
  std::string script;
  for (double at = gap(random); at < seconds; at += gap(random)) {
    json line = {{"at", std::round(at * 1000) / 1000}};
    const double pick = unit(random);
    if (pick < 0.35) {
      line["do"] = "tap";
      line["x"] = std::round(unit(random) * 1080);
      line["y"] = std::round(unit(random) * 1920);
    } else if (pick < 0.6) {
      line["do"] = "tapObject";
      line["kind"] = unit(random) < 0.6 ? "coin" : "barrel";
    } else if (pick < 0.88) {
      line["do"] = "click";
      line["button"] = kButtons[random() % std::size(kButtons)];
    } else {
      line["do"] = "key";
      line["key"] = kKeys[random() % std::size(kKeys)];
    }
    script += line.dump() + "\n";
  }
  return script;
}

// The first null or non-finite number anywhere in `value`, as a path; "" when there is none.
std::string FindNull(const json& value, const std::string& path) {
  if (value.is_null()) return path.empty() ? "(top)" : path;
  if (value.is_number_float() && !std::isfinite(value.get<double>())) return path;
  if (value.is_object()) {
    for (const auto& [k, v] : value.items()) {
      if (std::string p = FindNull(v, path + "." + k); !p.empty()) return p;
    }
  }
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (std::string p = FindNull(value[i], path + "[" + std::to_string(i) + "]"); !p.empty()) return p;
    }
  }
  return "";
}

struct Figures {
  int attempts = 0;
  int levelScene = 0;
  long enemiesChecked = 0;
  int highestLevel = 0;
};

// Checks one attempt's outcome; gives what is broken, or "".
std::string Check(const Finished& run, const Lane& lane, int& level, Figures& figures) {
  if (run.status != 0) return "exit status " + std::to_string(run.status) + ": " + run.err;
  if (!run.err.empty()) return "it printed: " + run.err;
  const json dump = json::parse(run.out, nullptr, false);
  if (!dump.is_object()) return "the dump is not a JSON object";
  if (std::string at = FindNull(dump, ""); !at.empty()) return "null or NaN at " + at;
  if (dump.contains("coins") && dump["coins"].get<double>() < 0) return "coins below 0: " + dump["coins"].dump();
  if (dump.contains("wallHealth")) {
    const double health = dump["wallHealth"].get<double>();
    const double full = dump.value("wallMaxHealth", health);
    if (health < 0 || health > full) return "wall health " + dump["wallHealth"].dump() + " outside [0, " + std::to_string(full) + "]";
  }
  for (const json& e : dump.value("enemies", json::array())) {
    ++figures.enemiesChecked;
    const double health = e["health"].get<double>();
    const double x = e["position"][0].get<double>(), z = e["position"][2].get<double>();
    if (!(health > 0)) return "a dead enemy in the registry: " + e.dump();
    if (x < lane.minX - 0.5 || x > lane.maxX + 0.5 || z < lane.nearZ - 3 || z > lane.farZ + 1)
      return "an enemy off the lane: " + e.dump();
  }
  if (dump.contains("level")) {
    const int now = dump["level"].get<int>();
    if (now < level) return "the level index went down from " + std::to_string(level) + " to " + std::to_string(now);
    level = now;
    ++figures.levelScene;
  }
  figures.highestLevel = std::max(figures.highestLevel, level);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak_drill PROGRAM CONTENT_DIR [--attempts N] [--budget S] [--seed S] [--play S]\n");
    return 2;
  }
  const std::string program = argv[1];
  const fs::path content = argv[2];
  int attempts = 300;
  double budget = 600, play = 25;
  unsigned seed = 1;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--attempts") attempts = std::atoi(argv[i + 1]);
    else if (flag == "--budget") budget = std::atof(argv[i + 1]);
    else if (flag == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    else if (flag == "--play") play = std::atof(argv[i + 1]);
  }
  std::string pattern = (fs::temp_directory_path() / "hs-soak-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern;
  const fs::path saves = work / "saves";  // one save, kept from attempt to attempt
  const Lane lane = LaneOf(content);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::mt19937 random(seed);
  Figures figures;
  int level = 0;
  for (int a = 1; a <= attempts; ++a) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > budget) break;
    const unsigned attemptSeed = random();
    std::mt19937 attemptRandom(attemptSeed);
    const fs::path script = work / "script.jsonl";
    WriteText(script, RandomScript(attemptRandom, play));
    const Finished run = RunToEnd({program, "sim", "--save-dir", saves.string(), "--content", content.string(),
                                   "--seed", std::to_string(attemptSeed), "--script", script.string(), "--seconds",
                                   std::to_string(play), "--dump", "-"},
                                  work, "attempt");
    ++figures.attempts;
    if (std::string broken = Check(run, lane, level, figures); !broken.empty()) {
      fs::copy_file(script, work / "failed-script.jsonl", fs::copy_options::overwrite_existing);
      std::fprintf(stderr, "soak_drill: attempt %d (seed %u): %s\n  its script and save are kept in %s\n", a,
                   attemptSeed, broken.c_str(), work.c_str());
      std::printf("0 passed, 1 failed\n");
      return 1;
    }
  }
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("soak_drill: %d chained attempts (seed %u) of %.0f s each in %.1f s, one kept save; every one exited "
              "0 with no message, no null or NaN in its dump, coins >= 0, wall health in range; %d in the level "
              "scene, %ld enemies checked alive and in the lane, level index never down (reached %d)\n",
              figures.attempts, seed, play, took, figures.levelScene, figures.enemiesChecked, figures.highestLevel);
  fs::remove_all(work);
  std::printf("1 passed, 0 failed\n");
  return 0;
}
