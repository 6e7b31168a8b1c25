// The analytics sink as the game and the boot loader see it: the lines it leaves in the save
// directory, the events its hook passes on, and when it reports itself ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/analytics/analytics.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// One short run of the game: a lost level, a won one, and a failure with a percentage and a reason
// that needs escaping.
void PlayScript(Analytics& a) {
  a.MainMenuLoaded();
  a.LevelStarted(1);
  a.GameplayStarted();
  a.LevelFailed("Your wall was destroyed");
  a.LevelStarted(2);
  a.GameplayStarted();
  a.LevelCompleted();
  a.LevelFailed("said \"no\"\n", 40);
}

constexpr const char* kScriptLines =
    R"({"seq":1,"event":"main_menu_loaded"}
{"seq":2,"event":"level_started","level":1}
{"seq":3,"event":"gameplay_started"}
{"seq":4,"event":"level_failed","reason":"Your wall was destroyed"}
{"seq":5,"event":"level_started","level":2}
{"seq":6,"event":"gameplay_started"}
{"seq":7,"event":"level_completed"}
{"seq":8,"event":"level_failed","reason":"said \"no\"\n","percent":40}
)";

class AnalyticsFileTest : public ::testing::Test {
 protected:
  void Open(Analytics& a) {
    a.onMessage = [this](std::string_view line) { messages_.emplace_back(line); };
    ASSERT_TRUE(a.Open(tmp_.path()));
  }
  [[nodiscard]] fs::path LogPath() const { return tmp_.path() / Analytics::kFileName; }

  TempDir tmp_;
  std::vector<std::string> messages_;
};

TEST_F(AnalyticsFileTest, WritesOneLinePerCallInOrder) {
  {
    Analytics a;
    Open(a);
    PlayScript(a);
    EXPECT_EQ(a.EventCount(), 8u);
  }
  // No clock was given, so the bytes depend on the calls alone.
  EXPECT_EQ(ReadFile(LogPath()), kScriptLines);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(AnalyticsFileTest, AppendsAcrossRunsAndEndsALineCutShort) {
  WriteFile(LogPath(), "{\"seq\":1,\"event\":\"main_menu_loaded\"}\n{\"seq\":2,\"eve");
  {
    Analytics a;
    Open(a);
    a.MainMenuLoaded();
  }
  {
    Analytics a;
    Open(a);
    a.LevelStarted(3);
  }
  EXPECT_EQ(ReadFile(LogPath()),
            "{\"seq\":1,\"event\":\"main_menu_loaded\"}\n{\"seq\":2,\"eve\n"
            "{\"seq\":1,\"event\":\"main_menu_loaded\"}\n"
            "{\"seq\":1,\"event\":\"level_started\",\"level\":3}\n");
}

TEST_F(AnalyticsFileTest, AClockAddsTheCallersTime) {
  {
    Analytics a;
    Open(a);
    double now = 1.5;
    a.clock = [&now] { return now; };
    a.MainMenuLoaded();
    now = 62.25;
    a.LevelStarted(1);
  }
  EXPECT_EQ(ReadFile(LogPath()),
            "{\"seq\":1,\"time\":1.5,\"event\":\"main_menu_loaded\"}\n"
            "{\"seq\":2,\"time\":62.25,\"event\":\"level_started\",\"level\":1}\n");
}

TEST_F(AnalyticsFileTest, AFailingWriteIsToldOnceAndPlayGoesOn) {
  // /dev/full accepts the open and fails every write, even for root.
  fs::create_symlink("/dev/full", LogPath());
  Analytics a;
  a.onMessage = [this](std::string_view line) { messages_.emplace_back(line); };
  std::vector<std::string> names;
  a.onEvent = [&](std::string_view name, const std::string&) { names.emplace_back(name); };
  (void)a.Open(tmp_.path());
  PlayScript(a);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(a.IsWriting());
  EXPECT_EQ(names.size(), 8u);
  EXPECT_EQ(a.EventCount(), 8u);
}

TEST(Analytics, AnUnusableDirectoryIsToldOnce) {
  TempDir tmp;
  WriteFile(tmp.path() / "a-file", "x");
  Analytics a;
  std::vector<std::string> messages;
  a.onMessage = [&](std::string_view line) { messages.emplace_back(line); };
  EXPECT_FALSE(a.Open(tmp.path() / "a-file" / "saves"));
  PlayScript(a);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("a-file"), std::string::npos) << messages[0];
}

// Where another writer of the folder tells the folder's problems (the game's save store), the log
// keeps quiet about them but still names what is wrong with its own file; told by itself, it names
// both. Each place: the lines said in each mode, and the events all still reach the hook.
TEST(Analytics, FolderProblemsAreLeftToTheFoldersOwnerButItsOwnFileIsTold) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path& tmp)> make;  // gives the folder to open
    std::size_t toldAlone, toldBesideAnOwner;
  };
  const Case cases[] = {
      {"a folder that cannot be made (a file in the way)",
       [](const fs::path& tmp) {
         WriteFile(tmp / "a-file", "x");
         return tmp / "a-file" / "saves";
       },
       1, 0},
      // /dev/full opens and refuses every write, as a full disk does, even for root.
      {"a file system that refuses the writes",
       [](const fs::path& tmp) {
         fs::create_symlink("/dev/full", tmp / Analytics::kFileName);
         return tmp;
       },
       1, 0},
      {"a folder where the log's file should be",
       [](const fs::path& tmp) {
         fs::create_directory(tmp / Analytics::kFileName);
         return tmp;
       },
       1, 1},
      {"a link to nowhere where the log's file should be",
       [](const fs::path& tmp) {
         fs::create_symlink(tmp / "missing" / "log", tmp / Analytics::kFileName);
         return tmp;
       },
       1, 1},
  };
  for (const Case& c : cases) {
    for (const auto folder : {Analytics::FolderProblems::Told, Analytics::FolderProblems::LeftToOwner}) {
      const bool alone = folder == Analytics::FolderProblems::Told;
      SCOPED_TRACE(std::string(c.what) + (alone ? ", told alone" : ", beside an owner"));
      TempDir tmp;
      Analytics a;
      std::vector<std::string> messages;
      a.onMessage = [&](std::string_view line) { messages.emplace_back(line); };
      std::size_t events = 0;
      a.onEvent = [&](std::string_view, const std::string&) { ++events; };
      (void)a.Open(c.make(tmp.path()), folder);
      PlayScript(a);
      EXPECT_EQ(messages.size(), alone ? c.toldAlone : c.toldBesideAnOwner) << ::testing::PrintToString(messages);
      for (const std::string& m : messages) EXPECT_NE(m.find(Analytics::kFileName), std::string::npos) << m;
      EXPECT_FALSE(a.IsWriting());
      EXPECT_EQ(events, 8u);
    }
  }
}

TEST(Analytics, TheHookSeesEveryCallWithItsFieldsEvenWithoutAFile) {
  Analytics a;  // never opened: nothing is written anywhere
  std::vector<std::string> seen;
  a.onEvent = [&](std::string_view name, const std::string& fields) { seen.push_back(std::string(name) + fields); };
  PlayScript(a);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "main_menu_loaded{}",
                      "level_started{\"level\":1}",
                      "gameplay_started{}",
                      "level_failed{\"reason\":\"Your wall was destroyed\"}",
                      "level_started{\"level\":2}",
                      "gameplay_started{}",
                      "level_completed{}",
                      "level_failed{\"reason\":\"said \\\"no\\\"\\n\",\"percent\":40}",
                  }));
}

// The boot loader polls IsInitialized() once per frame, after the engine's Tick for that frame.
TEST(Analytics, BecomesReadyAfterItsDelayInRealTime) {
  constexpr float kFrame = 1.0f / 60;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float delay;                  // < 0: keep the default
    std::vector<float> frames;    // real frame times, one Tick each
    std::vector<bool> readyAfter; // after each Tick
  };
  const std::vector<float> halfSecond(30, kFrame);
  std::vector<bool> lastOnly(30, false);
  lastOnly.back() = true;
  const Case cases[] = {
      {"the default half second, in 1/60 s frames", -1, halfSecond, lastOnly},
      {"a longer delay", 1.0f, {0.25f, 0.25f, 0.25f, 0.25f}, {false, false, false, true}},
      {"one long frame", 1.0f, {3.0f}, {true}},
      {"negative and NaN frames do not count", 0.5f, {-1.0f, kNaN, 0.25f, 0.25f}, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Analytics a;
    if (c.delay >= 0) a.SetInitDelay(c.delay);
    EXPECT_FALSE(a.IsInitialized());
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      a.Tick(c.frames[i]);
      EXPECT_EQ(a.IsInitialized(), c.readyAfter[i]) << "after frame " << i + 1;
    }
  }
}

TEST(Analytics, ReadinessSettings) {
  Analytics immediate;
  immediate.SetInitDelay(0);
  EXPECT_TRUE(immediate.IsInitialized()) << "ready before the first frame";

  Analytics shortened;
  shortened.Tick(0.3f);
  shortened.SetInitDelay(0.25f);  // already waited longer than that
  EXPECT_TRUE(shortened.IsInitialized());
  shortened.SetInitDelay(10);  // once started, it stays started
  EXPECT_TRUE(shortened.IsInitialized());
}

}  // namespace
}  // namespace hs
