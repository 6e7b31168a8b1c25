// Whole runs of `hoopsiege sim` in this process: outputs that cannot be written, inputs that are
// not files, the temporary folder it leaves (nothing), and what a replay says of its outcome.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/sim/sim_runner.h"
#include "tests/platform/store/temp_dir.h"

namespace hs::sim {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = 0;
  std::string errors;
};

RunResult RunHeadless(std::vector<std::string> args) {
  ::testing::internal::CaptureStderr();
  RunResult r;
  r.status = RunSim(args, HS_CONTENT_DIR);
  r.errors = ::testing::internal::GetCapturedStderr();
  return r;
}

struct FailingRun {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;
};

void PrintTo(const FailingRun& c, std::ostream* out) { *out << c.name; }

class SimRunFails : public ::testing::TestWithParam<FailingRun> {};

// Each: the exit status, and one line on standard error that names the file and the reason.
TEST_P(SimRunFails, WithOneLineNamingTheFile) {
  test::TempDir dir;
  std::vector<std::string> args = {"--save-dir", dir.path().string(), "--seconds", "0.1"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult r = RunHeadless(args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_NE(r.errors.find(GetParam().message), std::string::npos) << r.errors;
  EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << r.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimRunFails,
    ::testing::Values(
        FailingRun{"dumpToFullDisk", {"--dump", "/dev/full"}, 1,
                   "cannot write the dump to '/dev/full' (No space left on device)"},
        FailingRun{"traceToFullDisk", {"--trace", "/dev/full"}, 1,
                   "cannot write the trace to '/dev/full' (No space left on device)"},
        FailingRun{"scriptIsAFolder", {"--script", "/"}, 2, "cannot read script '/' (it is a folder)"},
        FailingRun{"scriptMissing", {"--script", "/nonexistent/play.jsonl"}, 2,
                   "cannot read script '/nonexistent/play.jsonl' (No such file or directory)"},
        FailingRun{"dumpInMissingFolder", {"--dump", "/nonexistent/d.json"}, 2,
                   "cannot write the dump to '/nonexistent/d.json' (No such file or directory)"},
        // A file given for --content is read as content the build baked, never as JSON.
        FailingRun{"contentFileNotBaked", {"--content", HS_CONTENT_DIR "/game.json"}, 2,
                   "bad content: " HS_CONTENT_DIR "/game.json: not a baked content file (it does not begin with HSCB)"}),
    [](const ::testing::TestParamInfo<FailingRun>& p) { return std::string(p.param.name); });

// A run makes a temporary save folder only when it is given none, and removes the one it made.
TEST(SimRun, LeavesNothingInTheTemporaryFolder) {
  test::TempDir tmp;
  test::TempDir saves;
  const char* old = std::getenv("TMPDIR");
  const std::string kept = old ? old : "";
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  const RunResult withDir = RunHeadless({"--save-dir", saves.path().string(), "--seconds", "0.1"});
  const RunResult withoutDir = RunHeadless({"--seconds", "0.1"});
  if (old) ::setenv("TMPDIR", kept.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_EQ(withDir.status, 0) << withDir.errors;
  EXPECT_EQ(withoutDir.status, 0) << withoutDir.errors;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tmp.path())) left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
  EXPECT_TRUE(fs::is_directory(saves.path())) << "the given folder is kept";
}

struct Replay {
  const char* name;
  const char* lastLines;  // after the recording's seed and frames lines (three frames)
  int status;
  const char* message;    // on standard error; "" for nothing at all
  int lines = 1;          // of standard error
};

void PrintTo(const Replay& c, std::ostream* out) { *out << c.name; }

class SimReplay : public ::testing::TestWithParam<Replay> {};

// A recording is checked against the outcome on its quit line; one cut short before that line is
// still replayed but says, and its exit status says, that nothing was checked. A plain script
// without a quit line is no recording and says nothing.
TEST_P(SimReplay, SaysWhetherItsOutcomeWasChecked) {
  test::TempDir dir;
  const fs::path script = dir.path() / "play.jsonl";
  std::ofstream(script) << GetParam().lastLines;
  const RunResult r = RunHeadless({"--save-dir", (dir.path() / "save").string(), "--script", script.string()});
  EXPECT_EQ(r.status, GetParam().status) << r.errors;
  if (*GetParam().message == '\0') {
    EXPECT_EQ(r.errors, "");
  } else {
    EXPECT_NE(r.errors.find(GetParam().message), std::string::npos) << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), GetParam().lines) << r.errors;
  }
}

#define HS_RECORDING "{\"at\":0,\"do\":\"seed\",\"seed\":7}\n{\"at\":0,\"do\":\"frames\",\"first\":1,\"dt\":[0.02,0.02,0.02]}\n"
INSTANTIATE_TEST_SUITE_P(
    Table, SimReplay,
    ::testing::Values(
        Replay{"asRecorded", HS_RECORDING "{\"at\":0.06,\"frame\":4,\"do\":\"quit\",\"outcome\":{\"frame\":3}}\n", 0,
               "the replay ended as recorded"},
        Replay{"otherwise", HS_RECORDING "{\"at\":0.06,\"frame\":4,\"do\":\"quit\",\"outcome\":{\"frame\":4}}\n", 1,
               "frame: recorded 4, replayed 3", 2},
        Replay{"cutShort", HS_RECORDING, 3, "the replay's outcome was not checked"},
        Replay{"cutShortWithinTheFirstSecond", "{\"at\":0,\"do\":\"seed\",\"seed\":7}\n{\"at\":0.1,\"do\":\"key\",\"key\":\"E\"}\n", 3,
               "the replay's outcome was not checked"},
        Replay{"quitWithoutOutcome", HS_RECORDING "{\"at\":0.06,\"frame\":4,\"do\":\"quit\"}\n", 3,
               "the replay's outcome was not checked"},
        Replay{"plainScript", "{\"at\":0.1,\"do\":\"key\",\"key\":\"E\"}\n{\"at\":0.2,\"do\":\"quit\"}\n", 0, ""},
        Replay{"scriptFromASave", "{\"at\":0,\"do\":\"save\",\"store\":{\"level\":2}}\n{\"at\":0.1,\"do\":\"key\",\"key\":\"E\"}\n", 0,
               ""}),
    [](const ::testing::TestParamInfo<Replay>& p) { return std::string(p.param.name); });
#undef HS_RECORDING

}  // namespace
}  // namespace hs::sim
