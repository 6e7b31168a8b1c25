// The run pool stopped from outside, as Ctrl-C or a supervisor's SIGTERM stops `hoopsiege autoplay`:
// it leaves nothing in the temporary folder and no run playing on without it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/autoplay/run_pool.h"
#include "tests/platform/store/temp_dir.h"

namespace hs::autoplay {
namespace {

// Whether the process is still there and not a zombie waiting to be reaped.
bool IsRunning(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

bool ReadPid(int fd, pid_t& pid) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 10'000) == 1 && read(fd, &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid);
}

class RunPoolStopped : public ::testing::TestWithParam<int> {};

TEST_P(RunPoolStopped, LeavesNoFilesAndNoRunsBehind) {
  test::TempDir tmp;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t pool = fork();
  ASSERT_GE(pool, 0);
  if (pool == 0) {
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    close(report[0]);
    const std::vector<RunTask> tasks(2, RunTask{*FindPolicy("idle"), 1});
    (void)PlayAll(
        tasks, 2,
        [&](const RunTask&) {
          const pid_t me = getpid();
          (void)!write(report[1], &me, sizeof me);
          pause();  // a run that goes on for a long time
          return RunResult{};
        },
        nullptr);
    _exit(0);
  }
  close(report[1]);
  std::vector<pid_t> runs(2);
  for (pid_t& run : runs) ASSERT_TRUE(ReadPid(report[0], run)) << "a run did not start";
  close(report[0]);

  kill(pool, GetParam());
  int status = 0;
  ASSERT_EQ(waitpid(pool, &status, 0), pool);
  for (int i = 0; i < 100 && (IsRunning(runs[0]) || IsRunning(runs[1])); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (pid_t run : runs) {
    EXPECT_FALSE(IsRunning(run)) << "run " << run << " plays on without its pool";
    kill(run, SIGKILL);
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << "left in the temporary folder: " << left.front();
}

// A child that ends its run when SIGTERM comes, as one with the stop handlers does.
volatile sig_atomic_t gTermSeen = 0;
extern "C" void OnTerm(int) { gTermSeen = 1; }

TEST(RunPool, AskedToStopItEndsTheRunsUnderWayAndStartsNoMore) {
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  std::vector<RunTask> tasks;
  for (uint64_t seed = 1; seed <= 4; ++seed) tasks.push_back({*FindPolicy("idle"), seed});
  int seen = 0;
  const auto results = PlayAll(
      tasks, 2,
      [&](const RunTask& t) {
        struct sigaction action {};
        action.sa_handler = OnTerm;
        sigaction(SIGTERM, &action, nullptr);
        (void)!write(started[1], "x", 1);
        while (!gTermSeen) pause();
        RunResult r;
        r.seed = t.seed;
        r.error = "ended by the stop";
        return r;
      },
      nullptr,
      [&] {  // the stop comes once both runs under way have said they started
        pollfd p{started[0], POLLIN, 0};
        char c;
        while (seen < 2 && poll(&p, 1, 0) == 1 && read(started[0], &c, 1) == 1) ++seen;
        return seen == 2;
      });
  close(started[0]);
  close(started[1]);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].error, "ended by the stop");
  EXPECT_EQ(results[1].error, "ended by the stop");
  for (size_t i : {2u, 3u}) {
    EXPECT_EQ(results[i].error, "not played: the runs were stopped");
    EXPECT_EQ(results[i].seed, i + 1);
    EXPECT_EQ(results[i].policy, "idle");
  }
}

INSTANTIATE_TEST_SUITE_P(BySignal, RunPoolStopped, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == SIGINT ? "SIGINT" : "SIGTERM"; });

}  // namespace
}  // namespace hs::autoplay
