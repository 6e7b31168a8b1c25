// The file steps under the store: a failed replacement leaves the old file and no temporary behind,
// and the new file is on disk before its name is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/file_io.h"
#include "tests/platform/store/syscall_seam.h"
#include "tests/platform/store/temp_dir.h"

namespace hs {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileAtomically, ReplacesTheFileOrLeavesItAndNoTemporary) {
  test::TempDir tmp;
  const fs::path target = tmp.path() / "save.json";
  test::WriteFile(target, "old");
  EXPECT_EQ(WriteFileAtomically(target, "new contents"), "");
  EXPECT_EQ(test::ReadFile(target), "new contents");
  EXPECT_EQ(Entries(tmp.path()), (std::vector<std::string>{"save.json"}));

  // The rename step fails: a non-empty directory cannot be replaced by a file.
  const fs::path occupied = tmp.path() / "occupied";
  fs::create_directory(occupied);
  test::WriteFile(occupied / "inside", "kept");
  const std::string problem = WriteFileAtomically(occupied, "new");
  EXPECT_NE(problem.find("renaming"), std::string::npos) << problem;
  EXPECT_NE(problem.find(occupied.string()), std::string::npos) << problem;
  EXPECT_EQ(Entries(tmp.path()), (std::vector<std::string>{"occupied", "save.json"}));
  EXPECT_EQ(test::ReadFile(occupied / "inside"), "kept");

  // The directory itself is gone.
  const std::string missing = WriteFileAtomically(tmp.path() / "gone" / "save.json", "new");
  EXPECT_NE(missing.find("creating"), std::string::npos) << missing;
}

// Without the sync before the rename, a power cut soon after can leave the new name on an empty or
// partial file (the kernel may write the rename's metadata before the data); without the folder's
// sync after it, the rename itself may be undone.
TEST(WriteFileAtomically, SyncsTheNewFileBeforeItsRenameAndTheFolderAfter) {
  test::TempDir tmp;
  const fs::path target = fs::canonical(tmp.path()) / "save.json";
  test::WriteFile(target, "old");
  test::SyscallSeam seam;
  ASSERT_EQ(WriteFileAtomically(target, "new contents"), "");

  using Kind = test::SyscallCall::Kind;
  const std::vector<test::SyscallCall> calls = seam.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::SyncFile);
  EXPECT_EQ(fs::path(calls[0].path).parent_path(), target.parent_path());
  EXPECT_EQ(fs::path(calls[0].path).filename().string().rfind(TempPathFor(target).filename().string(), 0), 0u)
      << calls[0].path << " is not a temporary file of the save";
  EXPECT_EQ(calls[1].kind, Kind::Rename);
  EXPECT_EQ(calls[1].path, calls[0].path) << "the file renamed is the one synced";
  EXPECT_EQ(calls[1].to, target.string());
  EXPECT_EQ(calls[2].kind, Kind::SyncFolder);
  EXPECT_EQ(calls[2].path, target.parent_path().string());
}

// A sync the disk refuses (a full disk often fails only there) means the bytes may not be on it:
// the old file must stay, under its name.
TEST(WriteFileAtomically, AFailedSyncNeverReachesTheRename) {
  test::TempDir tmp;
  const fs::path target = tmp.path() / "save.json";
  test::WriteFile(target, "old");
  test::SyscallSeam seam;
  seam.FailFileSyncs(1, ENOSPC);
  const std::string problem = WriteFileAtomically(target, "new contents");
  EXPECT_NE(problem.find("No space left on device while writing"), std::string::npos) << problem;
  EXPECT_EQ(test::ReadFile(target), "old");
  EXPECT_EQ(Entries(tmp.path()), (std::vector<std::string>{"save.json"}));
  for (const test::SyscallCall& call : seam.Calls()) EXPECT_NE(call.kind, test::SyscallCall::Kind::Rename);
}

}  // namespace
}  // namespace hs
