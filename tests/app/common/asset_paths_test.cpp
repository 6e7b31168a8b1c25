// The content folder and the font are each found beside the executable (../share/hoopsiege) before
// the build's own paths, and each falls back on its own; with nothing found the installed place is
// named, so that the error says where the file was expected.
#include "app/common/asset_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace hs::frontend {
namespace {
namespace fs = std::filesystem;

class AssetPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hs-asset-paths-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "src" / "content");
    fs::create_directories(root_ / "build" / "assets");
    Touch(root_ / "prefix" / "bin" / "hoopsiege");
    Touch(root_ / "build" / "assets" / "hud_font.sdf");
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  void Install(bool content, bool font) {
    fs::create_directories(installed());
    if (content) fs::create_directories(installed() / "content");
    if (font) Touch(installed() / "hud_font.sdf");
  }
  [[nodiscard]] fs::path installed() const { return root_ / "prefix" / "share" / "hoopsiege"; }
  [[nodiscard]] AssetSearch Search(bool withBuildPaths) const {
    AssetSearch s;
    s.executable = root_ / "prefix" / "bin" / "hoopsiege";
    if (withBuildPaths) {
      s.builtContent = root_ / "src" / "content";
      s.builtFont = root_ / "build" / "assets" / "hud_font.sdf";
    }
    return s;
  }

  fs::path root_;
};

TEST_F(AssetPathsTest, EachFileComesFromTheFirstPlaceThatHasIt) {
  struct Case {
    const char* what;
    bool installedContent, installedFont, buildPaths;
    const char* content;  // "installed" or "build"
    const char* font;
  };
  const Case cases[] = {
      {"installed, build paths too", true, true, true, "installed", "installed"},
      {"installed, no build paths (the package)", true, true, false, "installed", "installed"},
      {"never installed: the build tree", false, false, true, "build", "build"},
      {"installed content, font only in the build", true, false, true, "installed", "build"},
      {"installed font, content only in the source", false, true, true, "build", "installed"},
      {"nowhere: the installed place is named", false, false, false, "installed", "installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "prefix" / "share");
    if (c.installedContent || c.installedFont) Install(c.installedContent, c.installedFont);
    const AssetPaths found = FindAssets(Search(c.buildPaths));
    const AssetSearch s = Search(true);
    EXPECT_EQ(found.content, std::string(c.content) == "installed" ? installed() / "content" : s.builtContent);
    EXPECT_EQ(found.font, std::string(c.font) == "installed" ? installed() / "hud_font.sdf" : s.builtFont);
  }
}

// A folder where the font should be, or a file where the content folder should be, is not taken.
TEST_F(AssetPathsTest, TheWrongKindOfEntryIsPassedOver) {
  fs::create_directories(installed() / "hud_font.sdf");
  Touch(installed() / "content");
  const AssetPaths found = FindAssets(Search(true));
  EXPECT_EQ(found.content, root_ / "src" / "content");
  EXPECT_EQ(found.font, root_ / "build" / "assets" / "hud_font.sdf");
}

// A moved prefix is found where it is now; an unknown executable leaves only the build's paths.
TEST_F(AssetPathsTest, FollowsTheExecutableWhereverThePrefixIs) {
  Install(true, true);
  fs::rename(root_ / "prefix", root_ / "elsewhere");
  AssetSearch s = Search(true);
  s.executable = root_ / "elsewhere" / "bin" / "hoopsiege";
  EXPECT_EQ(FindAssets(s).content, root_ / "elsewhere" / "share" / "hoopsiege" / "content");
  s.executable.clear();
  EXPECT_EQ(FindAssets(s).content, root_ / "src" / "content");
}

TEST(InstalledDataDir, IsTheBuildsStepFromBinToShare) {
  EXPECT_EQ(InstalledDataDir("/usr/bin/hoopsiege", "../share/hoopsiege"), fs::path("/usr/share/hoopsiege"));
  EXPECT_EQ(InstalledDataDir("/opt/hs/games/hoopsiege", "../../share/games/hoopsiege"), fs::path("/opt/share/games/hoopsiege"));
  EXPECT_EQ(InstalledDataDir("", "../share/hoopsiege"), fs::path());
}

TEST(RunningExecutable, IsThisTestProgram) {
  const fs::path self = RunningExecutable();
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "native_tests");
  EXPECT_TRUE(fs::is_regular_file(self));
}

}  // namespace
}  // namespace hs::frontend
