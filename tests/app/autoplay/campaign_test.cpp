// Whole runs on the real game: the same seed plays the same run, a stuck level is given up and the
// run goes on from the next level, and runs played side by side come back in the order asked for,
// with a failed child reported as such.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/autoplay/campaign.h"
#include "app/autoplay/run_pool.h"
#include "platform/store/kv_store.h"
#include "tests/platform/store/syscall_seam.h"
#include "tests/platform/store/temp_dir.h"

namespace hs::autoplay {
namespace {

std::shared_ptr<const game::GameContent> Content() {
  auto loaded = game::LoadContent(HS_CONTENT_DIR);
  if (auto* err = std::get_if<game::ContentError>(&loaded)) ADD_FAILURE() << err->message;
  return std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
}

std::string WithoutMachineTime(RunResult r) {
  r.wallSeconds = 0;
  return ResultToJson(r);
}

TEST(Campaign, TheSameSeedPlaysTheSameRun) {
  const auto content = Content();
  CampaignOptions o;
  o.levels = 1;  // the tutorial: its coin, its barrel, its cards
  const RunResult a = PlayCampaign(content, o, *FindPolicy("attentive"), 3);
  const RunResult b = PlayCampaign(content, o, *FindPolicy("attentive"), 3);
  ASSERT_TRUE(a.error.empty()) << a.error;
  ASSERT_EQ(a.attempts.size(), 1u);
  EXPECT_EQ(a.attempts[0].outcome, Outcome::Won);
  EXPECT_EQ(a.attempts[0].levelName, "Level 1 Tutorial");
  EXPECT_FALSE(a.hands.empty());
  EXPECT_GT(a.taps, 0);
  EXPECT_EQ(WithoutMachineTime(a), WithoutMachineTime(b));
  EXPECT_EQ(ResultToJson(ResultFromJson(ResultToJson(a))), ResultToJson(a));  // the hand-over keeps everything
}

TEST(Campaign, AStuckLevelIsGivenUpAndTheRunGoesOnFromTheNext) {
  const auto content = Content();
  CampaignOptions o;
  o.levels = 2;
  o.fromLevel = 1;
  o.attemptSeconds = 20;  // no level of the content is over this soon
  const RunResult r = PlayCampaign(content, o, *FindPolicy("idle"), 1);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_EQ(r.attempts.size(), 2u);
  EXPECT_EQ(r.attempts[0].level, 1);
  EXPECT_EQ(r.attempts[0].levelName, "Level 2 Schoolyard");
  EXPECT_EQ(r.attempts[0].outcome, Outcome::Stuck);
  EXPECT_EQ(r.attempts[1].level, 2);
  EXPECT_EQ(r.attempts[1].number, 1);
  EXPECT_EQ(r.givenUp, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.levelsPlayed, 2);

  o.stopAtGiveUp = true;
  const RunResult stopped = PlayCampaign(content, o, *FindPolicy("idle"), 1);
  EXPECT_EQ(stopped.attempts.size(), 1u);
  EXPECT_EQ(stopped.givenUp, (std::vector<int>{1}));
}

TEST(Campaign, AGivenSaveIsPlayedFromACopyAndNeverWritten) {
  const auto content = Content();
  // A folder of this test's own: test runs of other checkouts may share the temporary directory.
  const test::TempDir saves;
  const std::filesystem::path dir = saves.path() / "given-save";
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("level", 2);
    store.SetInt("FirstAttemp", 1);
    store.SetFloat("Money", 40);
  }
  auto snapshot = [&] {
    std::string all;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(f.path(), std::ios::binary);
      all += f.path().filename().string() + ":" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
    }
    return all;
  };
  const std::string before = snapshot();
  CampaignOptions o;
  o.levels = 1;
  o.attemptSeconds = 20;
  o.fromSave = dir.string();
  const RunResult r = PlayCampaign(content, o, *FindPolicy("attentive"), 1);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_EQ(r.attempts.size(), 1u);
  EXPECT_EQ(r.attempts[0].level, 2);
  EXPECT_EQ(r.attempts[0].levelName, "Level 3 Rooftop");
  EXPECT_EQ(snapshot(), before);
}

// A run on a copy of a save whose writes all fail (a full disk): the store says what it lost as it
// closes, and the run is failed for it instead of passing for a clean one.
TEST(Campaign, ASaveThatCannotBeWrittenAtTheEndFailsTheRun) {
  const auto content = Content();
  const test::TempDir saves;
  const std::filesystem::path dir = saves.path() / "full-disk";
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("level", 1);
    store.SetInt("FirstAttemp", 1);
  }
  CampaignOptions o;
  o.levels = 1;
  o.attemptSeconds = 20;
  o.fromSave = dir.string();
  test::SyscallSeam seam;
  seam.FailFileSyncs(1 << 30, ENOSPC);
  const RunResult r = PlayCampaign(content, o, *FindPolicy("attentive"), 1);
  EXPECT_EQ(r.error, "the save could not be written at the end of the run");
  EXPECT_EQ(r.attempts.size(), 1u) << "the run was played";
}

TEST(RunPool, ResultsComeBackInTheOrderOfTheTasksAndAFailedChildIsReported) {
  std::vector<RunTask> tasks;
  for (uint64_t seed = 1; seed <= 4; ++seed) tasks.push_back({*FindPolicy("casual"), seed});
  std::vector<uint64_t> finished;
  const auto results = PlayAll(
      tasks, 4,
      [](const RunTask& t) {
        if (t.seed == 3) std::abort();  // a run that crashes
        usleep(static_cast<useconds_t>((5 - t.seed) * 20000));  // the first task finishes last
        RunResult r;
        r.policy = "casual";
        r.seed = t.seed;
        r.levelsPlayed = static_cast<int>(t.seed) * 10;
        return r;
      },
      [&](const RunResult& r) { finished.push_back(r.seed); });
  ASSERT_EQ(results.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(results[i].seed, i + 1);
  EXPECT_EQ(results[0].levelsPlayed, 10);
  EXPECT_EQ(results[3].levelsPlayed, 40);
  EXPECT_EQ(results[2].error, "the run's process failed");
  EXPECT_TRUE(results[0].error.empty());
  EXPECT_EQ(finished.size(), 4u);
}

}  // namespace
}  // namespace hs::autoplay
