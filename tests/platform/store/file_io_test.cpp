// The file steps under the store: a failed replacement leaves the old file and no temporary behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/file_io.h"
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

}  // namespace
}  // namespace hs
