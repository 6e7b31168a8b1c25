// kill_drill: the headless game, saving many times a second, is killed with SIGKILL at random
// moments; the save it leaves must always be whole and current.
//
//   kill_drill PROGRAM SCENARIO [--kills N] [--seed S]
//
// PROGRAM is `hoopsiege`; SCENARIO a scenario file whose script plays long enough to save often (the
// full game writes the store about 250 times in a second of a debug build). A reference run to the end
// gives, from its trace, every state the store passes through, in order; the game is deterministic, so
// each killed run from the same fresh save passes through the same states. Each of the N kills comes
// at a random moment (seeded) of a run while a reader polls the save file, and then:
//   - every read while it ran, and the file after the kill, is whole and one of those states;
//   - the file after the kill is never older than the last state read back while it ran;
//   - a restart on the directory loads it without a message, and its dump holds exactly that state,
//     with the kill's leftover temporary files gone.
// Prints the figures and exits 1 on the first broken rule.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/drills/child_process.h"
#include "tests/drills/store_states.h"

namespace fs = std::filesystem;
using namespace hs;
using namespace hs::drill;

namespace {

using Clock = std::chrono::steady_clock;

int Broken(int kill, const std::string& what) {
  std::fprintf(stderr, "kill_drill: kill %d: %s\n", kill, what.c_str());
  return 1;
}

int TempFilesIn(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    n += it->path().filename().string().rfind("save.json.tmp", 0) == 0;
  }
  return n;
}

// Polls the save file while the run lives: each read must be a known state no older than the last.
struct Reader {
  const std::vector<StoreMap>* states = nullptr;
  fs::path file;
  std::atomic<bool> stop{false};
  std::size_t floor = 0;  // the oldest state the file may still hold
  long reads = 0;
  std::string broken;

  void Run() {
    while (!stop && broken.empty()) {
      const std::optional<StoreMap> state = StateOnDisk(file);
      ++reads;
      if (!state) {
        broken = "a read while it ran found a torn or unreadable save";
        break;
      }
      const std::optional<std::size_t> at = FindState(*states, *state, floor);
      if (!at) {
        broken = "a read while it ran found a state that is not one written, or an older one";
        break;
      }
      floor = *at;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kill_drill PROGRAM SCENARIO [--kills N] [--seed S]\n");
    return 2;
  }
  const std::string program = argv[1];
  int kills = 20;
  unsigned seed = 1;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--kills") kills = std::atoi(argv[i + 1]);
    else if (flag == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
  }
  std::string pattern = (fs::temp_directory_path() / "hs-kill-drill-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern;
  const fs::path script = work / "script.jsonl";
  WriteText(script, ScriptOfScenario(argv[2]));
  auto simArgs = [&](const fs::path& dir) {
    return std::vector<std::string>{program, "sim", "--save-dir", dir.string(), "--script", script.string(),
                                    "--seconds", "600"};
  };

  // The reference: every state a fresh run passes through, and how long a run takes.
  const fs::path refDir = work / "reference";
  std::vector<std::string> refArgs = simArgs(refDir);
  refArgs.insert(refArgs.end(), {"--trace", (work / "reference.trace").string()});
  const auto refStart = Clock::now();
  const Finished ref = RunToEnd(refArgs, work, "reference");
  const double runSeconds = std::chrono::duration<double>(Clock::now() - refStart).count();
  if (ref.status != 0) return Broken(0, "the reference run failed: " + ref.err);
  const std::vector<StoreMap> states = StatesFromTrace(ReadText(work / "reference.trace"), {});
  std::printf("kill_drill: reference run %.2f s, %zu store states\n", runSeconds, states.size() - 1);

  std::mt19937 random(seed);
  // Runs without a trace are a little faster than the reference: the kills fall in most of a run.
  std::uniform_real_distribution<double> moment(0.0, 0.8 * runSeconds);
  int midWrite = 0;
  int finishedFirst = 0;
  int unwritten = 0;
  long reads = 0;
  std::size_t newest = 0;
  for (int k = 1; k <= kills; ++k) {
    const fs::path dir = work / ("kill-" + std::to_string(k));
    fs::create_directories(dir);
    const fs::path errors = work / ("kill-" + std::to_string(k) + ".err");
    Reader reader;
    reader.states = &states;
    reader.file = dir / "save.json";
    const pid_t pid = Spawn(simArgs(dir), "", errors.string());
    if (pid < 0) return Broken(k, "cannot start " + program);
    std::thread polling([&reader] { reader.Run(); });
    std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
    ::kill(pid, SIGKILL);
    const int status = Wait(pid);
    reader.stop = true;
    polling.join();
    reads += reader.reads;
    if (!reader.broken.empty()) return Broken(k, reader.broken);
    if (status != 128 + SIGKILL && status != 0) return Broken(k, "the run failed: " + ReadText(errors));
    finishedFirst += status == 0;
    if (const std::string err = ReadText(errors); !err.empty()) return Broken(k, "the run said: " + err);

    const std::optional<StoreMap> left = StateOnDisk(dir / "save.json");
    if (!left) return Broken(k, "the kill left a torn or unreadable save");
    const std::optional<std::size_t> at = FindState(states, *left, reader.floor);
    if (!at) return Broken(k, "the kill left a state older than one read back, or one never written");
    if (*at == 0) ++unwritten;
    newest = std::max(newest, *at);
    midWrite += TempFilesIn(dir) > 0;

    // A restart loads it without a word, and holds exactly it.
    const Finished again =
        RunToEnd({program, "sim", "--save-dir", dir.string(), "--seconds", "0", "--dump", "-"}, work, "restart");
    if (again.status != 0 || !again.err.empty()) return Broken(k, "the restart said: " + again.err);
    if (StateOfDump(again.out) != *left) return Broken(k, "the restart's store is not the saved one");
    if (TempFilesIn(dir) != 0) return Broken(k, "the restart left the kill's temporary files");
    fs::remove_all(dir);
  }
  std::printf("kill_drill: %d kills (seed %u), %d during a write (a temporary file left), %d before the first "
              "write, %d after the run had ended; %ld reads while running; every save whole, current and "
              "loaded silently; the latest state reached %zu of %zu\n",
              kills, seed, midWrite, unwritten, finishedFirst, reads, newest, states.size() - 1);
  fs::remove_all(work);
  std::printf("1 passed, 0 failed\n");
  return 0;
}
