// SIGTERM (a supervisor's stop, sent to the program) and SIGINT (a terminal's Ctrl-C, sent to its
// whole process group) stop the real program as its own end would, then end it by the signal:
//   sim       a long run whose script wins the first level is stopped mid-run: the dump is
//             written, the save on disk holds the won level, one line says it stopped;
//   autoplay  runs side by side on copies of a save are stopped: each removes its copy, no table is
//             printed, and nothing is left in the temporary folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/cli/program_run.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Stop {
  const char* name;
  int signal;
  bool toGroup;  // to the process group, as a terminal sends Ctrl-C
};
void PrintTo(const Stop& s, std::ostream* os) { *os << s.name; }

const Stop kStops[] = {{"SIGTERM", SIGTERM, false}, {"SIGINT", SIGINT, true}};

// Waits up to 30 s for `ready`.
template <class F>
bool WaitFor(F ready) {
  for (int i = 0; i < 600; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void Send(const Stop& s, pid_t pid) { ::kill(s.toGroup ? -pid : pid, s.signal); }

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

class Stopped : public ::testing::TestWithParam<Stop> {};

TEST_P(Stopped, TheHeadlessRunWritesItsDumpAndSaveThenEndsByTheSignal) {
  const Stop& stop = GetParam();
  test::TempDir tmp;
  const fs::path dir = tmp.path(), save = dir / "save" / "save.json";
  // Play, then the developer key wins the level: the save's level moves to 1.
  drill::WriteText(dir / "win.jsonl",
                   "{\"at\": 6, \"do\": \"click\", \"button\": \"StartButton\"}\n"
                   "{\"at\": 6.5, \"do\": \"click\", \"button\": \"StartButton\"}\n"
                   "{\"at\": 8, \"do\": \"key\", \"key\": \"N\"}\n");
  test::ProgramRun run{dir, {"sim", "--save-dir", "save", "--script", "win.jsonl", "--seconds", "36000", "--dump", "dump.json"}};
  run.ownGroup = true;
  const pid_t pid = test::StartProgram(run);
  ASSERT_GT(pid, 0);
  const bool won = WaitFor([&] { return drill::ReadText(save).find("\"level\": 1") != std::string::npos; });
  Send(stop, pid);
  const test::ProgramEnd end = test::WaitForProgram(run, pid);
  ASSERT_TRUE(won) << "the level was not won: " << end.err;

  EXPECT_EQ(end.status, 128 + stop.signal) << end.err;
  EXPECT_EQ(end.err, std::string("hoopsiege sim: stopped by ") + stop.name + "\n");
  const json dump = json::parse(drill::ReadText(dir / "dump.json"), nullptr, false);
  ASSERT_TRUE(dump.is_object()) << "no dump was written";
  EXPECT_EQ(dump.value("level", -1), 1);
  EXPECT_LT(dump.value("frame", 0), 36000 * 60) << "the run was cut short";
  const json saved = json::parse(drill::ReadText(save), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["ints"].value("level", -1), 1);
  for (const auto& [key, value] : saved["ints"].items())
    EXPECT_EQ(dump["store"].value(key, json()), value) << key << ": the save on disk is the state the run ended in";
  for (const std::string& name : Entries(dir / "save"))
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a write was left unfinished: " << name;
}

TEST_P(Stopped, AutoplayRemovesEveryCopyOfTheSaveAndPrintsNoTable) {
  const Stop& stop = GetParam();
  test::TempDir tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "save");
  fs::create_directories(dir / "tmp");
  drill::WriteText(dir / "save" / "save.json", R"({"version":1,"ints":{"level":1,"FirstAttemp":1},"floats":{}})");
  test::ProgramRun run{dir, {"autoplay", "--policy", "attentive", "--runs", "4", "--jobs", "2", "--save-dir", "save"}};
  run.env = {"TMPDIR=" + (dir / "tmp").string()};
  run.ownGroup = true;
  const pid_t pid = test::StartProgram(run);
  ASSERT_GT(pid, 0);
  // Both runs under way have made their copies.
  const bool playing = WaitFor([&] { return Entries(dir / "tmp").size() == 2; });
  Send(stop, pid);
  const test::ProgramEnd end = test::WaitForProgram(run, pid);
  ASSERT_TRUE(playing) << end.err;

  EXPECT_EQ(end.status, 128 + stop.signal) << end.err;
  EXPECT_NE(end.err.find("runs had finished when the stop came; no table\n"), std::string::npos) << end.err;
  EXPECT_NE(end.err.find(std::string("hoopsiege autoplay: stopped by ") + stop.name + "\n"), std::string::npos) << end.err;
  EXPECT_EQ(end.out, "") << "a table of half the runs";
  EXPECT_EQ(Entries(dir / "tmp"), std::vector<std::string>{}) << "copies of the save were left behind";
}

INSTANTIATE_TEST_SUITE_P(BySignal, Stopped, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<Stop>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hs
