// two_copies_drill: two copies of the headless game play on one save directory, each starting again
// as soon as it ends, while a reader polls the save file; no read may find it missing, empty or torn.
//
//   two_copies_drill PROGRAM SCENARIO [--seconds T]
//
// The lock lets one copy at a time write; the other reads the save, says so and plays without saving.
// Prints the figures (runs, runs refused the lock, reads, torn reads) and exits 1 on any torn read.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/drills/child_process.h"
#include "tests/drills/store_states.h"

namespace fs = std::filesystem;
using namespace hs;
using namespace hs::drill;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: two_copies_drill PROGRAM SCENARIO [--seconds T]\n");
    return 2;
  }
  const std::string program = argv[1];
  double seconds = 5;
  if (argc >= 5 && std::string(argv[3]) == "--seconds") seconds = std::atof(argv[4]);
  std::string pattern = (fs::temp_directory_path() / "hs-two-copies-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern;
  const fs::path dir = work / "saves";
  const fs::path script = work / "script.jsonl";
  WriteText(script, ScriptOfScenario(argv[2]));

  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  std::atomic<int> runs{0}, refused{0}, failed{0};
  auto copy = [&](int which) {
    const std::string tag = "copy" + std::to_string(which);
    while (Clock::now() < end) {
      const Finished f = RunToEnd({program, "sim", "--save-dir", dir.string(), "--script", script.string(),
                                   "--seconds", "600"},
                                  work, tag);
      ++runs;
      if (f.status != 0) ++failed;
      if (f.err.find("another copy of the game is using") != std::string::npos) ++refused;
      else if (!f.err.empty()) std::fprintf(stderr, "two_copies_drill: %s said: %s", tag.c_str(), f.err.c_str());
    }
  };
  std::atomic<bool> stop{false};
  long reads = 0, torn = 0, changes = 0;
  std::thread reader([&] {
    bool seen = false;
    std::optional<StoreMap> last;
    while (!stop) {
      const bool exists = fs::exists(dir / "save.json");
      if (!exists) {
        torn += seen;  // once written, the file is only ever replaced, never absent
        continue;
      }
      seen = true;
      ++reads;
      const std::optional<StoreMap> state = StateOnDisk(dir / "save.json");
      if (!state) ++torn;
      else if (state != last) ++changes, last = state;
    }
  });
  std::thread first(copy, 1), second(copy, 2);
  first.join();
  second.join();
  stop = true;
  reader.join();
  std::printf("two_copies_drill: %.0f s, %d runs of two copies on one directory (%d refused the lock and played "
              "without saving, %d failed); %ld reads, %ld changes seen, %ld torn or missing\n",
              seconds, runs.load(), refused.load(), failed.load(), reads, changes, torn);
  fs::remove_all(work);
  const bool ok = torn == 0 && failed == 0 && runs > 0;
  std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
  return ok ? 0 : 1;
}
