#include "app/autoplay/run_pool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace hs::autoplay {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ResultToJson(const RunResult& r) {
  json attempts = json::array();
  for (const Attempt& a : r.attempts)
    attempts.push_back({{"level", a.level}, {"name", a.levelName}, {"random", a.random}, {"number", a.number},
                        {"outcome", OutcomeName(a.outcome)}, {"playSeconds", a.playSeconds},
                        {"wallLeft", a.wallLeft}, {"wallMax", a.wallMax}, {"wave", a.wave}, {"waves", a.waves},
                        {"kills", a.kills}, {"coinsAtStart", a.coinsAtStart}, {"wallByWave", a.wallByWave},
                        {"secondsByWave", a.secondsByWave}});
  json hands = json::array();
  for (const Hand& h : r.hands) hands.push_back({{"level", h.level}, {"cards", h.cards}});
  const json out = {{"policy", r.policy},     {"seed", r.seed},           {"attempts", attempts},
                    {"hands", hands},         {"givenUp", r.givenUp},     {"levelsPlayed", r.levelsPlayed},
                    {"realSeconds", r.realSeconds}, {"wallSeconds", r.wallSeconds}, {"taps", r.taps},     {"misses", r.misses},
                    {"error", r.error}};
  return out.dump();
}

RunResult ResultFromJson(const std::string& text) {
  RunResult r;
  const json in = json::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) {
    r.error = "a run's result could not be read";
    return r;
  }
  r.policy = in.value("policy", "");
  r.seed = in.value("seed", uint64_t{0});
  for (const json& a : in.value("attempts", json::array())) {
    Attempt t;
    t.level = a.value("level", 0);
    t.levelName = a.value("name", "");
    t.random = a.value("random", false);
    t.number = a.value("number", 1);
    const std::string o = a.value("outcome", "stuck");
    t.outcome = o == "won" ? Outcome::Won : o == "lost" ? Outcome::Lost : Outcome::Stuck;
    t.playSeconds = a.value("playSeconds", 0.0);
    t.wallLeft = a.value("wallLeft", 0.0f);
    t.wallMax = a.value("wallMax", 0.0f);
    t.wave = a.value("wave", 0);
    t.waves = a.value("waves", 0);
    t.kills = a.value("kills", 0);
    t.coinsAtStart = a.value("coinsAtStart", 0.0f);
    t.wallByWave = a.value("wallByWave", std::vector<float>{});
    t.secondsByWave = a.value("secondsByWave", std::vector<float>{});
    r.attempts.push_back(std::move(t));
  }
  for (const json& h : in.value("hands", json::array()))
    r.hands.push_back({h.value("level", 0), h.value("cards", std::vector<std::string>{})});
  r.givenUp = in.value("givenUp", std::vector<int>{});
  r.levelsPlayed = in.value("levelsPlayed", 0);
  r.realSeconds = in.value("realSeconds", 0.0);
  r.wallSeconds = in.value("wallSeconds", 0.0);
  r.taps = in.value("taps", 0);
  r.misses = in.value("misses", 0);
  r.error = in.value("error", "");
  return r;
}

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs one task in a child; gives its process id, or -1 when no child could be made.
pid_t StartChild(const RunTask& task, const fs::path& out, const std::function<RunResult(const RunTask&)>& play) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const RunResult r = play(task);
  const fs::path partial = out.string() + ".part";
  bool ok = false;
  if (std::FILE* f = std::fopen(partial.c_str(), "wb")) {
    const std::string text = ResultToJson(r);
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
  }
  std::error_code ec;
  if (ok) fs::rename(partial, out, ec);
  _exit(ok && !ec ? 0 : 1);
}

}  // namespace

std::vector<RunResult> PlayAll(const std::vector<RunTask>& tasks, int jobs,
                               const std::function<RunResult(const RunTask&)>& play,
                               const std::function<void(const RunResult&)>& onDone) {
  std::vector<RunResult> results(tasks.size());
  std::string pattern = (fs::temp_directory_path() / "hoopsiege-runs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    for (RunResult& r : results) r.error = "cannot make a temporary directory for the runs";
    return results;
  }
  const fs::path dir = pattern;
  auto outFile = [&](size_t i) { return dir / ("run" + std::to_string(i) + ".json"); };
  auto collect = [&](size_t i, const RunTask& t, bool exitedCleanly) {
    RunResult r;
    const fs::path f = outFile(i);
    if (exitedCleanly && fs::exists(f)) r = ResultFromJson(ReadFile(f));
    else r.error = "the run's process failed";
    if (r.policy.empty()) r.policy = std::string(t.policy.name);
    if (r.seed == 0) r.seed = t.seed;
    results[i] = std::move(r);
    if (onDone) onDone(results[i]);
  };

  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < tasks.size() || !running.empty()) {
    while (next < tasks.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
      const pid_t pid = StartChild(tasks[next], outFile(next), play);
      if (pid < 0) {
        collect(next, tasks[next], false);
      } else {
        running[pid] = next;
      }
      ++next;
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    const size_t i = it->second;
    running.erase(it);
    collect(i, tasks[i], WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return results;
}

}  // namespace hs::autoplay
