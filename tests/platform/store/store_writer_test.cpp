// Writes off the frame and between programs: a frame's changes become one write on the writer's
// thread, acknowledged only once they are on disk; temporary files of concurrent writers never mix;
// a second program on a directory reads it and writes nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/file_io.h"
#include "platform/store/kv_store.h"
#include "platform/store/save_format.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

class FrameStoreTest : public ::testing::Test {
 protected:
  KeyValueStore OpenStore(KeyValueStore::WriteTiming timing = KeyValueStore::WriteTiming::FrameEnd) {
    KeyValueStore store;
    store.onMessage = [this](std::string_view line) { messages_.emplace_back(line); };
    store.SetWriteTiming(timing);
    store.Open(tmp_.path());
    return store;
  }
  [[nodiscard]] fs::path SavePath() const { return tmp_.path() / KeyValueStore::kFileName; }
  [[nodiscard]] StoreMap OnDisk() const {
    const DecodedStore decoded = DecodeStore(ReadFile(SavePath()));
    return decoded.values.value_or(StoreMap{{"<unreadable>", 0}});
  }

  TempDir tmp_;
  std::vector<std::string> messages_;
};

TEST_F(FrameStoreTest, AFramesChangesAreOneWriteAcknowledgedOnceOnDisk) {
  KeyValueStore store = OpenStore();
  ASSERT_TRUE(store.IsPersistent());
  int acknowledged = 0;
  store.afterWrite = [&] {
    ++acknowledged;
    // By the time a write is acknowledged, the file holds everything it acknowledges.
    EXPECT_EQ(OnDisk(), (StoreMap{{"Money", 3.5f}, {"level", 2}}));
  };
  store.SetInt("level", 1);
  store.SetInt("level", 2);
  store.SetFloat("Money", 3.5f);
  EXPECT_EQ(store.ChangeCount(), 3u);
  EXPECT_EQ(store.SavedChangeCount(), 0u);
  EXPECT_FALSE(fs::exists(SavePath())) << "sets alone do not touch the disk";

  store.EndFrame();
  store.Flush();
  EXPECT_EQ(acknowledged, 1);
  EXPECT_EQ(store.SavedChangeCount(), 3u);

  // A frame without changes writes nothing; one that only repeats a value neither.
  store.EndFrame();
  store.SetInt("level", 2);
  store.EndFrame();
  store.Flush();
  EXPECT_EQ(acknowledged, 1);
  EXPECT_TRUE(messages_.empty());
}

// The writer may skip intermediate states when frames come faster than the disk, but every
// acknowledged count is one that was handed over, they only grow, and the last state is the file's.
TEST_F(FrameStoreTest, FastFramesCoalesceAndTheLastStateWins) {
  KeyValueStore store = OpenStore();
  std::vector<std::uint64_t> acknowledged;
  store.afterWrite = [&] { acknowledged.push_back(store.SavedChangeCount()); };
  for (int frame = 1; frame <= 500; ++frame) {
    store.SetInt("frame", frame);
    store.EndFrame();
  }
  store.Flush();
  ASSERT_FALSE(acknowledged.empty());
  EXPECT_LE(acknowledged.size(), 500u);
  for (std::size_t i = 1; i < acknowledged.size(); ++i) EXPECT_GT(acknowledged[i], acknowledged[i - 1]);
  EXPECT_EQ(acknowledged.back(), 500u);
  EXPECT_EQ(OnDisk(), (StoreMap{{"frame", 500}}));
}

TEST_F(FrameStoreTest, ClosingTheStoreWritesWhatNoFrameHandedOver) {
  {
    KeyValueStore store = OpenStore();
    store.SetInt("level", 7);
  }
  EXPECT_EQ(OnDisk(), (StoreMap{{"level", 7}}));
  // Switching timing flushes too.
  KeyValueStore store = OpenStore();
  store.SetInt("level", 8);
  store.SetWriteTiming(KeyValueStore::WriteTiming::EverySet);
  EXPECT_EQ(OnDisk(), (StoreMap{{"level", 8}}));
  store.SetInt("level", 9);
  EXPECT_EQ(OnDisk(), (StoreMap{{"level", 9}}));
}

TEST_F(FrameStoreTest, AFailedWriteIsToldOnceOnTheCallersThreadAndRetried) {
  KeyValueStore store = OpenStore();
  store.SetInt("level", 1);
  store.Flush();
  const std::string lastGood = ReadFile(SavePath());
  const std::thread::id caller = std::this_thread::get_id();
  store.onMessage = [&](std::string_view line) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    messages_.emplace_back(line);
  };
  // A folder in the save file's place: every rename over it fails, even for root.
  const fs::path aside = tmp_.path() / "good.json";
  fs::rename(SavePath(), aside);
  fs::create_directory(SavePath());
  test::WriteFile(SavePath() / "inside", "x");
  for (int frame = 2; frame <= 5; ++frame) {
    store.SetInt("level", frame);
    store.EndFrame();
    store.Flush();
  }
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("could not save"), std::string::npos) << messages_[0];
  EXPECT_EQ(store.SavedChangeCount(), 1u) << "nothing after the first write is acknowledged";

  fs::remove_all(SavePath());
  fs::rename(aside, SavePath());
  EXPECT_EQ(ReadFile(SavePath()), lastGood);
  store.SetInt("level", 5);  // the same value: still written, as the file is behind
  store.EndFrame();
  store.Flush();
  EXPECT_EQ(OnDisk(), (StoreMap{{"level", 5}}));
  EXPECT_EQ(store.SavedChangeCount(), store.ChangeCount());
  EXPECT_EQ(messages_.size(), 1u);
}

// Four writers replace one file at once while a reader reads it: every read is one whole text that
// some writer wrote. With one shared temporary name, writers truncate each other's files.
TEST(WriteFileAtomically, ConcurrentWritersNeverTearTheFile) {
  TempDir tmp;
  const fs::path target = tmp.path() / "save.json";
  std::set<std::string> texts;
  for (int w = 0; w < 4; ++w) texts.insert(std::string(20000 + w * 1000, static_cast<char>('a' + w)));
  ASSERT_EQ(WriteFileAtomically(target, *texts.begin()), "");
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  for (const std::string& text : texts) {
    writers.emplace_back([&target, &text] {
      for (int i = 0; i < 150; ++i) EXPECT_EQ(WriteFileAtomically(target, text), "");
    });
  }
  int reads = 0;
  int torn = 0;
  std::thread reader([&] {
    while (!done) {
      ++reads;
      torn += texts.count(ReadFile(target)) == 0;
    }
  });
  for (std::thread& w : writers) w.join();
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tmp.path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"save.json"});
}

// ---- two programs on one directory ---------------------------------------------------------------

// Runs `body` in a child process and gives its exit status (a gtest failure there exits 1).
int InChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(DirectoryLock, ASecondProgramReadsTheSaveAndWritesNothing) {
  TempDir tmp;
  KeyValueStore first;
  first.onMessage = [](std::string_view line) { ADD_FAILURE() << line; };
  ASSERT_TRUE(first.Open(tmp.path()));
  first.SetInt("level", 4);
  const std::string saved = ReadFile(tmp.path() / "save.json");

  const int status = InChild([&] {
    std::vector<std::string> messages;
    KeyValueStore second;
    second.onMessage = [&](std::string_view line) { messages.emplace_back(line); };
    EXPECT_FALSE(second.Open(tmp.path()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("another copy of the game is using " + tmp.path().string()), std::string::npos)
        << messages[0];
    EXPECT_EQ(second.GetInt("level"), 4) << "the save is still read";
    second.SetInt("level", 9);  // plays on in memory
    EXPECT_EQ(second.GetInt("level"), 9);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(tmp.path() / "save.json"), saved);
}

TEST(DirectoryLock, AKilledHolderLeavesTheDirectoryFree) {
  TempDir tmp;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    KeyValueStore store;
    const bool opened = store.Open(tmp.path());
    const char byte = opened ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_NE(InChild([&] {
              KeyValueStore store;
              store.onMessage = [](std::string_view) {};
              if (store.Open(tmp.path())) ::_exit(0);
              ::_exit(3);
            }),
            0)
      << "the directory is locked while its holder lives";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  KeyValueStore store;
  store.onMessage = [](std::string_view line) { ADD_FAILURE() << line; };
  EXPECT_TRUE(store.Open(tmp.path()));
}

}  // namespace
}  // namespace hs
