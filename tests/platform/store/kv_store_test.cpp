// The save store as the game sees it: values that survive a restart, and the ways a save can go
// wrong (a corrupt file, a write cut short, a directory that cannot be written, a NaN).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/file_io.h"
#include "platform/store/kv_store.h"
#include "platform/store/save_format.h"
#include "tests/platform/store/syscall_seam.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Lowers this process's file-size limit (writes past it fail with EFBIG instead of a signal) until
// lifted or destroyed.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { Lift(); }
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = SIG_DFL;
  bool lifted_ = false;
};

int TempFilesIn(const fs::path& dir) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    n += entry.path().filename().string().rfind("save.json.tmp", 0) == 0;
  }
  return n;
}

class StoreTest : public ::testing::Test {
 protected:
  // A store on dir() that records its messages in messages_ instead of printing them.
  KeyValueStore OpenStore(KeyValueStore::WriteTiming timing = KeyValueStore::WriteTiming::EverySet) {
    KeyValueStore store;
    store.onMessage = [this](std::string_view line) { messages_.emplace_back(line); };
    store.SetWriteTiming(timing);
    store.Open(dir());
    return store;
  }
  [[nodiscard]] const fs::path& dir() const { return tmp_.path(); }
  [[nodiscard]] fs::path SavePath() const { return dir() / KeyValueStore::kFileName; }

  TempDir tmp_;
  std::vector<std::string> messages_;
};

TEST_F(StoreTest, ValuesSurviveReopeningBitForBit) {
  const std::vector<std::pair<std::string, float>> floats = {
      {"Money", 72.5f},
      {"tenth", 0.1f},
      {"third", 1.0f / 3},
      {"whole", 10.0f},
      {"negativeZero", -0.0f},
      {"smallestSubnormal", std::numeric_limits<float>::denorm_min()},
      {"smallestNormal", FLT_MIN},
      {"largest", FLT_MAX},
      {"lowest", -FLT_MAX},
      {"justAboveOne", std::nextafter(1.0f, 2.0f)},
      {"twoToThe24PlusOneStep", 16777218.0f},
  };
  const std::vector<std::pair<std::string, int>> ints = {
      {"level", 3}, {"zero", 0}, {"intMin", INT_MIN}, {"intMax", INT_MAX}, {"minusOne", -1}};
  {
    KeyValueStore store = OpenStore();
    ASSERT_TRUE(store.IsPersistent());
    for (const auto& [key, value] : floats) store.SetFloat(key, value);
    for (const auto& [key, value] : ints) store.SetInt(key, value);
  }
  KeyValueStore reopened = OpenStore();
  EXPECT_EQ(reopened.Keys().size(), floats.size() + ints.size());
  for (const auto& [key, value] : floats) {
    ASSERT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat(key, 99)), std::bit_cast<std::uint32_t>(value))
        << key;
    EXPECT_EQ(reopened.GetInt(key, 99), 99) << key << " is a float and must not read as an int";
  }
  for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 99), value) << key;
  EXPECT_TRUE(messages_.empty());

  // The file is for people too: 0.1f is written as 0.1, not 0.100000001490116.
  const auto doc = nlohmann::json::parse(ReadFile(SavePath()), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["floats"]["tenth"].get<double>(), 0.1);
  EXPECT_EQ(doc["floats"]["Money"].get<double>(), 72.5);
  EXPECT_EQ(doc["ints"]["level"].get<int>(), 3);
}

TEST_F(StoreTest, AKeyHoldsOneTypeAtATime) {
  KeyValueStore store = OpenStore();
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_EQ(store.GetInt("Money", 7), 7);
  EXPECT_EQ(store.GetFloat("Money", 2.5f), 2.5f);

  store.SetInt("Money", 5);
  EXPECT_TRUE(store.HasKey("Money"));
  EXPECT_EQ(store.GetInt("Money"), 5);
  EXPECT_EQ(store.GetFloat("Money"), 5.0f);  // a whole number still reads as a number

  store.SetFloat("Money", 5.75f);
  EXPECT_EQ(store.GetInt("Money", -1), -1);  // never a truncated 5
  EXPECT_EQ(store.GetFloat("Money"), 5.75f);

  store.SetInt("Money", 6);
  EXPECT_EQ(OpenStore().Get("Money"), StoreValue{6});  // the file holds the last type only

  store.DeleteKey("Money");
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_FALSE(OpenStore().HasKey("Money"));
}

TEST_F(StoreTest, AwkwardKeysSurviveReopening) {
  const std::vector<std::string> keys = {"", "with \"quotes\" and \\backslash\\", "line\nbreak\ttab",
                                         "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "Damagelevel"};
  {
    KeyValueStore store = OpenStore();
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 1);
  }
  KeyValueStore reopened = OpenStore();
  EXPECT_TRUE(messages_.empty());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reopened.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
}

// afterWrite is where the browser build syncs its storage, so it must follow exactly the writes that
// reached the file; onWrite and onDelete feed the headless trace and see every change.
TEST_F(StoreTest, HooksFollowChangesAndFileWrites) {
  KeyValueStore store = OpenStore();
  std::vector<std::string> seen;
  int fileWrites = 0;
  store.onWrite = [&](std::string_view key, const StoreValue& v) {
    seen.push_back("set " + std::string(key) + (std::holds_alternative<int>(v) ? " int" : " float"));
  };
  store.onDelete = [&](std::string_view key) { seen.push_back("delete " + std::string(key)); };
  store.afterWrite = [&] { ++fileWrites; };

  store.SetInt("level", 1);
  store.SetInt("level", 1);  // the same value: reported, but the file already says so
  EXPECT_EQ(fileWrites, 1);
  store.SetFloat("Money", 2);
  store.DeleteKey("absent");  // nothing to remove, nothing to write
  EXPECT_EQ(fileWrites, 2);
  store.DeleteKey("level");
  store.DeleteAll();
  EXPECT_EQ(fileWrites, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"set level int", "set level int", "set Money float", "delete level",
                                            "delete Money"}));
  EXPECT_TRUE(OpenStore().Keys().empty());
}

TEST_F(StoreTest, NonFiniteFloatsAreRefusedWithOneMessage) {
  KeyValueStore store = OpenStore();
  store.SetFloat("Money", 3);
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    store.SetFloat("Money", bad);
    EXPECT_EQ(store.GetFloat("Money"), 3.0f);
  }
  store.SetFloat("fresh", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(store.HasKey("fresh"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("NaN"), std::string::npos) << messages_[0];

  messages_.clear();
  EXPECT_EQ(OpenStore().GetFloat("Money"), 3.0f);
  EXPECT_TRUE(messages_.empty()) << "the file on disk stayed valid";
}

TEST_F(StoreTest, ARangedReadGivesTheNearerEndAndTellsOncePerKey) {
  KeyValueStore store = OpenStore();
  store.SetInt("level", INT_MAX);
  store.SetInt("Ratelevel", -3);
  store.SetInt("Damagelevel", 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store.GetIntInRange("level", 0, 0, 999), 999);
    EXPECT_EQ(store.GetIntInRange("Ratelevel", 0, 0, 5), 0);
  }
  EXPECT_EQ(store.GetIntInRange("Damagelevel", 0, 0, 5), 4);
  EXPECT_EQ(store.GetIntInRange("missing", 2, 0, 5), 2);
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "save store: \"level\" holds 2147483647, outside 0 to 999; read as 999");
  EXPECT_EQ(messages_[1], "save store: \"Ratelevel\" holds -3, outside 0 to 5; read as 0");
  EXPECT_EQ(store.GetInt("level"), INT_MAX) << "the stored value is kept";
}

// ---- corrupt files --------------------------------------------------------------------------------

struct CorruptCase {
  const char* name;
  std::string bytes;
  std::string problem;  // part of the message that says what is wrong
};

void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class CorruptFileTest : public StoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsKeptAsideAndPlayStartsFromDefaults) {
  const CorruptCase& c = GetParam();
  WriteFile(SavePath(), c.bytes);

  KeyValueStore store = OpenStore();
  const fs::path kept = dir() / "save.json.corrupt-1";
  ASSERT_EQ(messages_.size(), 1u);
  const std::string& line = messages_[0];
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_NE(line.find(SavePath().string()), std::string::npos) << line;
  EXPECT_NE(line.find(kept.string()), std::string::npos) << line;
  EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  EXPECT_LT(line.size(), 400u) << "a message quotes at most a short piece of the file";

  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_EQ(ReadFile(kept), c.bytes);

  // Play goes on with a fresh file; the kept one is left as it was.
  store.SetInt("level", 0);
  messages_.clear();
  EXPECT_EQ(OpenStore().GetInt("level", -1), 0);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ReadFile(kept), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Store, CorruptFileTest,
    ::testing::Values(
        CorruptCase{"garbage", std::string("\x00\xff\xfe\x01PK\x03\x04 not a save", 20), "not valid JSON"},
        CorruptCase{"empty", "", "empty"},
        CorruptCase{"truncated", "{\n\t\"floats\": {\n\t\t\"Money\": 72.5\n\t},\n\t\"ints\": {\n\t\t\"le",
                    "not valid JSON"},
        CorruptCase{"trailingJunk", R"({"version":1,"ints":{}} {})", "not valid JSON"},
        CorruptCase{"array", "[1,2,3]", "not a JSON object"},
        CorruptCase{"noVersion", R"({"ints":{"level":2}})", "no \"version\""},
        CorruptCase{"newerVersion", R"({"version":2,"ints":{"level":2}})", "unsupported version 2"},
        CorruptCase{"versionAsText", R"({"version":"1","ints":{}})", "unsupported version"},
        CorruptCase{"unknownField", R"({"version":1,"ints":{},"strings":{"name":"x"}})", "unknown field"},
        CorruptCase{"intsNotObject", R"({"version":1,"ints":[3]})", "\"ints\" is not an object"},
        CorruptCase{"fractionInInts", R"({"version":1,"ints":{"level":1.5}})", "not a whole number"},
        CorruptCase{"intTooLarge", R"({"version":1,"ints":{"level":2147483648}})", "out of range"},
        CorruptCase{"textInFloats", R"({"version":1,"floats":{"Money":"lots"}})", "not a number"},
        CorruptCase{"nullInFloats", R"({"version":1,"floats":{"Money":null}})", "not a number"},
        CorruptCase{"floatTooLarge", R"({"version":1,"floats":{"Money":1e39}})", "out of range"},
        CorruptCase{"keyInBoth", R"({"version":1,"ints":{"a":1},"floats":{"a":2}})", "also under"},
        CorruptCase{"newlineInBadKey", "{\"version\":1,\"ints\":{\"a\\nb\":true}}", "not a whole number"},
        // 200 KB whose "version" is nested 100,000 lists deep: refused before the value is built, so
        // nothing recurses once per level (printing it in the message used to crash every start).
        CorruptCase{"deepVersion", "{\"version\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
                    "version[0][0][0][0][0][0][0]: nested deeper than 8 levels"},
        // A 1 MB unknown field is named, cut, with its length.
        CorruptCase{"hugeUnknownField", "{\"version\":1,\"" + std::string(1 << 20, 'k') + "\":0}",
                    "unknown field \"" + std::string(48, 'k') + "...\" (1048576 bytes)"}),
    [](const ::testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

TEST_F(StoreTest, KeptFilesAreNeverOverwritten) {
  WriteFile(SavePath(), "first bad file");
  (void)OpenStore();
  fs::create_directory(SavePath());  // not even a file this time
  WriteFile(SavePath() / "inside", "x");
  (void)OpenStore();
  WriteFile(SavePath(), "third bad file");
  (void)OpenStore();

  EXPECT_EQ(messages_.size(), 3u);
  EXPECT_EQ(ReadFile(dir() / "save.json.corrupt-1"), "first bad file");
  EXPECT_EQ(ReadFile(dir() / "save.json.corrupt-2" / "inside"), "x");
  EXPECT_EQ(ReadFile(dir() / "save.json.corrupt-3"), "third bad file");
}

// ---- writes cut short or failing ------------------------------------------------------------------

TEST_F(StoreTest, AWriteCutShortBeforeItsRenameLosesNothingSavedBefore) {
  {
    KeyValueStore store = OpenStore();
    store.SetInt("level", 4);
    store.SetFloat("Money", 12.5f);
  }
  const std::string saved = ReadFile(SavePath());
  // The next write died after filling half its temporary file.
  WriteFile(TempPathFor(SavePath()), saved.substr(0, saved.size() / 2));

  KeyValueStore store = OpenStore();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(store.GetInt("level"), 4);
  EXPECT_EQ(store.GetFloat("Money"), 12.5f);
  EXPECT_EQ(ReadFile(SavePath()), saved);
  EXPECT_FALSE(fs::exists(TempPathFor(SavePath())));

  store.SetInt("level", 5);
  KeyValueStore reopened = OpenStore();
  EXPECT_EQ(reopened.GetInt("level"), 5);
  EXPECT_EQ(reopened.GetFloat("Money"), 12.5f);
}

TEST_F(StoreTest, FailingWritesAreToldOnceAndKeptInMemoryUntilASaveSucceeds) {
  KeyValueStore store = OpenStore();
  store.SetInt("level", 1);
  const std::string lastGood = ReadFile(SavePath());
  int fileWrites = 0;
  store.afterWrite = [&] { ++fileWrites; };

  // A file-size limit smaller than the save makes every write fail, even for root (each temporary
  // file has a fresh name, so nothing put in its way could block it).
  FileSizeLimit limit(16);
  store.SetInt("level", 2);
  store.SetFloat("Money", 3);
  store.SetInt("level", 3);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("could not save " + SavePath().string()), std::string::npos) << messages_[0];
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_EQ(store.GetFloat("Money"), 3.0f);
  EXPECT_EQ(ReadFile(SavePath()), lastGood);
  EXPECT_EQ(fileWrites, 0);

  EXPECT_EQ(TempFilesIn(dir()), 0) << "a failed write leaves no temporary file";

  // Once the way is clear, the next set writes everything, even if it changes nothing itself.
  limit.Lift();
  store.SetInt("level", 3);
  EXPECT_EQ(fileWrites, 1);
  EXPECT_EQ(messages_.size(), 1u);
  KeyValueStore reopened = OpenStore();
  EXPECT_EQ(reopened.GetInt("level"), 3);
  EXPECT_EQ(reopened.GetFloat("Money"), 3.0f);
}

// The disk refuses one write (ENOSPC at its sync) and nothing changes after it, as when the game
// quits right after a win: Flush tries it again itself instead of waiting for a change.
struct TimingCase {
  const char* name;
  KeyValueStore::WriteTiming timing;
};

void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

class FailedWriteRetryTest : public StoreTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FailedWriteRetryTest, FlushTriesItAgainWithNothingChangedSince) {
  KeyValueStore store = OpenStore(GetParam().timing);
  store.SetInt("level", 1);
  store.Flush();
  int fileWrites = 0;
  store.afterWrite = [&] { ++fileWrites; };
  test::SyscallSeam seam;
  seam.FailFileSyncs(1, ENOSPC);
  store.SetInt("level", 2);
  store.EndFrame();
  store.Flush();

  EXPECT_EQ(DecodeStore(ReadFile(SavePath())).values, (StoreMap{{"level", 2}}));
  EXPECT_EQ(fileWrites, 1);
  EXPECT_EQ(store.SavedChangeCount(), store.ChangeCount());
  EXPECT_FALSE(store.HasUnsavedChanges());
  ASSERT_EQ(messages_.size(), 1u) << "the failure is still told when it happens";
  EXPECT_NE(messages_[0].find("No space left on device"), std::string::npos) << messages_[0];
  EXPECT_TRUE(store.Close());
  EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, FailedWriteRetryTest,
                         ::testing::Values(TimingCase{"everySet", KeyValueStore::WriteTiming::EverySet},
                                           TimingCase{"frameEnd", KeyValueStore::WriteTiming::FrameEnd}),
                         [](const ::testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

// The disk still refuses at the end: the changes since the last good save are lost, and all that is
// left is to say so once and let the program's exit status say it (Close's answer).
TEST_F(StoreTest, ClosingWhileTheDiskRefusesSaysOnceThatChangesAreLost) {
  constexpr int kEveryTime = std::numeric_limits<int>::max();
  const std::string closeLine = "save store: could not save " + SavePath().string() + " before closing it (";
  {
    KeyValueStore store = OpenStore();
    store.SetInt("level", 1);
    const std::string lastGood = ReadFile(SavePath());
    test::SyscallSeam seam;
    seam.FailFileSyncs(kEveryTime, EIO);
    store.SetInt("level", 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(store.HasUnsavedChanges());

    EXPECT_FALSE(store.Close());
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].rfind(closeLine + "Input/output error while writing", 0), 0u) << messages_[1];
    EXPECT_NE(messages_[1].find("the changes since the last good save are lost"), std::string::npos) << messages_[1];
    EXPECT_EQ(ReadFile(SavePath()), lastGood);

    // Closed: it plays on in memory, writes nothing and has nothing more to say.
    EXPECT_TRUE(store.Close());
    const std::size_t calls = seam.Calls().size();
    store.SetInt("level", 3);
    store.Flush();
    EXPECT_EQ(seam.Calls().size(), calls);
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  EXPECT_EQ(messages_.size(), 2u);

  {  // Dropped without Close: the destructor closes, and says it the same way.
    test::SyscallSeam seam;  // outlives the store
    seam.FailFileSyncs(kEveryTime, EIO);
    KeyValueStore store = OpenStore();
    store.SetInt("level", 4);
  }
  ASSERT_EQ(messages_.size(), 4u);
  EXPECT_EQ(messages_[3].rfind(closeLine, 0), 0u) << messages_[3];

  KeyValueStore saved = OpenStore();
  saved.SetInt("level", 5);
  EXPECT_TRUE(saved.Close());
  KeyValueStore inMemory;
  inMemory.SetInt("level", 6);
  EXPECT_TRUE(inMemory.Close()) << "a store that never promised to write has lost nothing";
  EXPECT_EQ(messages_.size(), 4u);
}

TEST_F(StoreTest, ReadOnlyDirectoryIsToldOnce) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  KeyValueStore store = OpenStore();
  store.SetInt("level", 1);
  ::chmod(dir().c_str(), 0500);
  store.SetInt("level", 2);
  store.SetInt("level", 3);
  ::chmod(dir().c_str(), 0700);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(store.GetInt("level"), 3);
}

TEST_F(StoreTest, ASaveDirectoryThatCannotBeMadeLeavesTheStoreInMemory) {
  WriteFile(dir() / "a-file", "x");
  KeyValueStore store;
  store.onMessage = [this](std::string_view line) { messages_.emplace_back(line); };
  EXPECT_FALSE(store.Open(dir() / "a-file" / "saves"));
  EXPECT_FALSE(store.IsPersistent());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find((dir() / "a-file" / "saves").string()), std::string::npos) << messages_[0];

  store.SetInt("level", 2);
  store.SetFloat("Money", 1.5f);
  EXPECT_EQ(store.GetInt("level"), 2);
  EXPECT_EQ(store.GetFloat("Money"), 1.5f);
  EXPECT_EQ(messages_.size(), 1u);
}

TEST(StoreWithoutDirectory, WorksInMemory) {
  KeyValueStore store;  // never opened, as in tests of game code
  std::vector<std::string> messages;
  store.onMessage = [&](std::string_view line) { messages.emplace_back(line); };
  store.SetInt("level", 2);
  EXPECT_EQ(store.GetInt("level"), 2);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace hs
