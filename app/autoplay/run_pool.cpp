#include "app/autoplay/run_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace hs::autoplay {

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

// A run playing in a child process, and what it has handed back so far.
struct Child {
  pid_t pid = -1;
  size_t task = 0;
  int fd = -1;  // the read end of the child's pipe
  std::string text;
};

// Writes all of `text` to `fd`; false when it could not.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The child's side: plays the task and writes its result into the pipe. The child dies with the
// pool (SIGKILL when the pool's process ends, however it ends), so a stopped pool leaves no run
// playing on.
[[noreturn]] void PlayInChild(const RunTask& task, int fd, pid_t pool, const std::vector<Child>& siblings,
                              const std::function<RunResult(const RunTask&)>& play) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != pool) _exit(1);  // the pool ended before the line above
  for (const Child& c : siblings) close(c.fd);
  const RunResult r = play(task);
  _exit(WriteAll(fd, ResultToJson(r)) && close(fd) == 0 ? 0 : 1);
}

// Starts one task in a child; false when no child could be made.
bool StartChild(const RunTask& task, size_t index, std::vector<Child>& running,
                const std::function<RunResult(const RunTask&)>& play) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pool = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    PlayInChild(task, fds[1], pool, running, play);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  running.push_back({pid, index, fds[0], {}});
  return true;
}

// Reads what the children have written, waiting at most `timeoutMs` (-1: for ever); gives the
// position of one whose pipe has closed (it has handed its result back, or died), or none while all
// are still playing.
std::optional<size_t> ReadChildren(std::vector<Child>& running, int timeoutMs) {
  std::vector<pollfd> polls;
  for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
  if (poll(polls.data(), polls.size(), timeoutMs) <= 0) return std::nullopt;  // EINTR, or time to look again
  for (size_t i = 0; i < running.size(); ++i) {
    if (polls[i].revents == 0) continue;
    char chunk[65536];
    const ssize_t n = read(running[i].fd, chunk, sizeof chunk);
    if (n > 0) running[i].text.append(chunk, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) return i;
  }
  return std::nullopt;
}

// Whether the child exited with status 0, once it has ended.
bool ExitedCleanly(pid_t pid) {
  int status = 0;
  pid_t done;
  do done = waitpid(pid, &status, 0);
  while (done < 0 && errno == EINTR);
  return done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<RunResult> PlayAll(const std::vector<RunTask>& tasks, int jobs,
                               const std::function<RunResult(const RunTask&)>& play,
                               const std::function<void(const RunResult&)>& onDone,
                               const std::function<bool()>& stopRequested) {
  std::vector<RunResult> results(tasks.size());
  auto collect = [&](size_t i, const std::string& text, bool exitedCleanly) {
    RunResult r;
    if (exitedCleanly) r = ResultFromJson(text);
    else r.error = "the run's process failed";
    if (r.policy.empty()) r.policy = std::string(tasks[i].policy.name);
    if (r.seed == 0) r.seed = tasks[i].seed;
    results[i] = std::move(r);
    if (onDone) onDone(results[i]);
  };

  // Each child hands its result back through a pipe of its own: no file is made, so nothing is left
  // behind when the pool is stopped.
  std::vector<Child> running;
  size_t next = 0;
  bool stopping = false;
  // A signal that comes just before poll() would not wake it: with a stop to watch for, poll() is
  // left every tenth of a second to look.
  const int timeoutMs = stopRequested ? 100 : -1;
  while (next < tasks.size() || !running.empty()) {
    if (!stopping && stopRequested && stopRequested()) {
      stopping = true;
      for (const Child& c : running) kill(c.pid, SIGTERM);
      for (; next < tasks.size(); ++next) {
        results[next].policy = std::string(tasks[next].policy.name);
        results[next].seed = tasks[next].seed;
        results[next].error = "not played: the runs were stopped";
      }
    }
    while (next < tasks.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
      if (!StartChild(tasks[next], next, running, play)) collect(next, "", false);
      ++next;
    }
    if (running.empty()) continue;
    const std::optional<size_t> ended = ReadChildren(running, timeoutMs);
    if (!ended) continue;
    Child child = std::move(running[*ended]);
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(*ended));
    close(child.fd);
    collect(child.task, child.text, ExitedCleanly(child.pid));
  }
  return results;
}

}  // namespace hs::autoplay
