// Screenshots go where `xdg-user-dir PICTURES` points: $XDG_PICTURES_DIR, else user-dirs.dirs, else
// ~/Pictures when it exists, else the fallback (the game's data folder); never the working folder.
#include "app/common/pictures_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace hs::frontend {
namespace {
namespace fs = std::filesystem;

TEST(ParseUserDirs, ReadsTheLineXdgUserDirsUpdateWrites) {
  const fs::path home = "/home/ann";
  struct Case {
    const char* text;
    std::optional<fs::path> want;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"XDG_PICTURES_DIR=\"/data/pics\"", fs::path("/data/pics")},           // absolute, no newline at the end
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", home},                                // the home folder: turned off
      {"XDG_PICTURES_DIR=\"$HOME\"\n", home},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", home / "b"},  // the last line wins
      {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},               // commented out
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", std::nullopt},                 // neither $HOME/ nor absolute
      {"XDG_PICTURES_DIR=\"$HOMEWORK/pics\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},                  // no closing quote
      {"XDG_PICTURES_DIRS=\"$HOME/Pictures\"\n", std::nullopt},
      {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUserDirs(c.text, "PICTURES", home), c.want);
  }
  EXPECT_EQ(ParseUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "PICTURES", ""), std::nullopt);  // no home
}

class PicturesDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hs-pictures-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(home());
    env_["HOME"] = home().string();
  }
  void TearDown() override { fs::remove_all(root_); }

  [[nodiscard]] fs::path home() const { return root_ / "home"; }
  [[nodiscard]] fs::path fallback() const { return root_ / "data" / "screenshots"; }
  void WriteUserDirs(const fs::path& configDir, const std::string& line) {
    fs::create_directories(configDir);
    std::ofstream(configDir / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n" << line << "\n";
  }
  [[nodiscard]] fs::path Pick() const {
    return PicturesDir(fallback(), [this](const char* name) -> std::optional<std::string> {
      const auto it = env_.find(name);
      return it == env_.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
  }

  fs::path root_;
  std::map<std::string, std::string> env_;
};

TEST_F(PicturesDirTest, TheEnvironmentFirstAndAMissingFolderIsMade) {
  WriteUserDirs(home() / ".config", "XDG_PICTURES_DIR=\"$HOME/FromFile\"");
  env_["XDG_PICTURES_DIR"] = (root_ / "shots" / "new").string();
  EXPECT_EQ(Pick(), root_ / "shots" / "new");
  EXPECT_TRUE(fs::is_directory(root_ / "shots" / "new"));
}

TEST_F(PicturesDirTest, AnUnusableEnvironmentValueFallsBackRatherThanToTheWorkingFolder) {
  for (const std::string& bad : {std::string("relative/pics"), home().string(), home().string() + "/"}) {
    SCOPED_TRACE(bad);
    env_["XDG_PICTURES_DIR"] = bad;
    EXPECT_EQ(Pick(), fallback());
  }
  env_["XDG_PICTURES_DIR"] = "";  // empty counts as unset: the next rule decides
  fs::create_directories(home() / "Pictures");
  EXPECT_EQ(Pick(), home() / "Pictures");
}

TEST_F(PicturesDirTest, TheUserDirsFileUnderTheConfigFolder) {
  WriteUserDirs(home() / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"");
  EXPECT_EQ(Pick(), home() / "Bilder");
  EXPECT_TRUE(fs::is_directory(home() / "Bilder"));
  // $XDG_CONFIG_HOME moves the file; a relative one is ignored.
  WriteUserDirs(root_ / "config", "XDG_PICTURES_DIR=\"$HOME/Photos\"");
  env_["XDG_CONFIG_HOME"] = (root_ / "config").string();
  EXPECT_EQ(Pick(), home() / "Photos");
  env_["XDG_CONFIG_HOME"] = "config";
  EXPECT_EQ(Pick(), home() / "Bilder");
}

TEST_F(PicturesDirTest, ATurnedOffPicturesFolderMeansTheFallback) {
  WriteUserDirs(home() / ".config", "XDG_PICTURES_DIR=\"$HOME/\"");
  fs::create_directories(home() / "Pictures");
  EXPECT_EQ(Pick(), fallback());
}

TEST_F(PicturesDirTest, PicturesInHomeOnlyWhenItIsThere) {
  EXPECT_EQ(Pick(), fallback());
  EXPECT_FALSE(fs::exists(home() / "Pictures"));  // not made: the user never had one
  fs::create_directories(home() / "Pictures");
  EXPECT_EQ(Pick(), home() / "Pictures");
  env_.erase("HOME");
  EXPECT_EQ(Pick(), fallback());
}

}  // namespace
}  // namespace hs::frontend
