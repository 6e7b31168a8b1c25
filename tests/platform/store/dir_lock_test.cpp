// What may stand at save.lock: only a regular file of the save folder is locked. A link is never
// followed (a dangling one would make the game create a file wherever it points; one to a file,
// /etc/passwd say, would have a root process open that file for writing and lock it), and a folder
// or a FIFO is refused too. Each is told in one line and the game plays on without saving.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/kv_store.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// A folder's entries, each with its kind and bytes, to show that nothing in it changed.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const fs::file_status status = fs::symlink_status(entry.path());
    // Appended piece by piece: g++ 12 at -O2 gives a false -Wrestrict on "..." + std::string.
    std::string line = entry.path().filename().string();
    line.append(" ").append(std::to_string(static_cast<int>(status.type())));
    if (fs::is_regular_file(status)) line.append(" ").append(ReadFile(entry.path()));
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Whether another process can take a write lock on `file` (it could not if this one held it).
bool OthersCanLock(const fs::path& file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(file.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LockCase {
  const char* name;
  // Puts something at `lock`; `outside` is a folder beside the save folder, holding "victim".
  std::function<void(const fs::path& lock, const fs::path& outside)> make;
  const char* kind;  // as the line names it
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class LockFileTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFileTest, OnlyARegularFileIsLockedAndNothingOutsideIsTouched) {
  const LockCase& c = GetParam();
  test::TempDir tmp;
  const fs::path saves = tmp.path() / "saves", outside = tmp.path() / "outside";
  fs::create_directories(saves);
  fs::create_directories(outside);
  WriteFile(outside / "victim", "root:x:0:0:root:/root:/bin/sh\n");
  const std::string save = R"({"version":1,"ints":{"level":3}})";
  WriteFile(saves / KeyValueStore::kFileName, save);
  c.make(saves / "save.lock", outside);
  const std::vector<std::string> outsideBefore = Listing(outside);

  std::vector<std::string> messages;
  {
    KeyValueStore store;
    store.onMessage = [&](std::string_view line) { messages.emplace_back(line); };
    EXPECT_FALSE(store.Open(saves));
    EXPECT_EQ(store.GetInt("level"), 3) << "the save is still read";
    store.SetInt("level", 4);  // plays on in memory
    EXPECT_TRUE(OthersCanLock(outside / "victim")) << "the file a link points at was locked";
  }

  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_EQ(messages[0], "save store: cannot lock save directory " + saves.string() + " (" +
                             (saves / "save.lock").string() + " is " + c.kind +
                             ", not a regular file); this copy plays on without saving");
  EXPECT_EQ(Listing(outside), outsideBefore) << "nothing outside the save folder is made or changed";
  EXPECT_EQ(ReadFile(saves / KeyValueStore::kFileName), save);
}

INSTANTIATE_TEST_SUITE_P(
    Store, LockFileTest,
    ::testing::Values(
        LockCase{"danglingLink",
                 [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside / "made", lock); },
                 "a symbolic link"},
        LockCase{"linkToAFile",
                 [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside / "victim", lock); },
                 "a symbolic link"},
        LockCase{"linkToAFolder",
                 [](const fs::path& lock, const fs::path& outside) { fs::create_directory_symlink(outside, lock); },
                 "a symbolic link"},
        LockCase{"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }, "a directory"},
        LockCase{"fifo", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
                 "a FIFO"}),
    [](const ::testing::TestParamInfo<LockCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hs
