// The content check: the repository's content passes; each broken file gives one message that
// names the file, the field and the rule.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/content/content.h"

namespace hs::game {
namespace {

std::string Read(const char* name) {
  std::ifstream in(std::string(HS_CONTENT_DIR) + "/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ContentFiles RepositoryFiles() { return {"content", Read("game.json"), Read("levels.json"), Read("sounds.json")}; }

TEST(ContentCheck, TheRepositoryContentPasses) {
  auto r = LoadContent(HS_CONTENT_DIR);
  ASSERT_TRUE(std::holds_alternative<GameContent>(r)) << std::get<ContentError>(r).message;
  const GameContent& c = std::get<GameContent>(r);
  EXPECT_GE(c.levels.size(), 5u);
  EXPECT_GE(c.randomLevels.size(), 1u);
  EXPECT_EQ(c.sounds.size(), 5u);
}

// Replaces the first occurrence of `from` in one of the files.
struct Break {
  std::string ContentFiles::*file;
  const char* from;
  const char* to;
  const char* message;
};

class BrokenContent : public ::testing::TestWithParam<Break> {};

TEST_P(BrokenContent, GivesOneMessageNamingFileFieldAndRule) {
  ContentFiles files = RepositoryFiles();
  std::string& text = files.*(GetParam().file);
  const size_t at = text.find(GetParam().from);
  ASSERT_NE(at, std::string::npos) << GetParam().from;
  text.replace(at, std::string(GetParam().from).size(), GetParam().to);
  auto r = ParseContent(files);
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  EXPECT_EQ(std::get<ContentError>(r).message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        Break{&ContentFiles::game, "\"fps\": 60", "\"fps\": 0",
              "content/game.json: fps: must be a whole number >= 1 and <= 240 (found 0)"},
        Break{&ContentFiles::game, "{", "[", "content/game.json: is not valid JSON (error at byte 10)"},
        Break{&ContentFiles::game, "\"health\": 100", "\"health\": \"lots\"", "content/game.json: wall.health: must be a number"},
        Break{&ContentFiles::game, "\"needLevelValue\": [10, 16,", "\"needLevelValue\": [10, -16,",
              "content/game.json: wavePanel.needLevelValue[1]: must be a number >= 0"},
        Break{&ContentFiles::levels, "\"camIndex\": 0", "\"camIndex\": 7",
              "content/levels.json: levels[0].camIndex: must be a whole number >= 0 and <= 2 (found 7)"},
        Break{&ContentFiles::levels, "\"randomLevels\"", "\"spareLevels\"", "content/levels.json: randomLevels: is missing"},
        Break{&ContentFiles::sounds, "\"SoundName\": \"Button\"", "\"SoundName\": \"Buton\"",
              "content/sounds.json: soundClips: has no entry named \"Button\""},
        Break{&ContentFiles::sounds, "\"maxPitch\": 1.1", "\"maxPitch\": 0.5",
              "content/sounds.json: soundClips[0].maxPitch: must be >= minPitch"},
        // Numbers no float can hold are refused where they stand, whichever reader would take them.
        Break{&ContentFiles::levels, "\"position\": [0, 39, -19.5]", "\"position\": [1e39, 39, -19.5]",
              "content/levels.json: cameras[0].position[0]: the number 1e39 is out of range for a float"},
        Break{&ContentFiles::game, "\"needLevelValue\": [10, 16,", "\"needLevelValue\": [10, 1e39,",
              "content/game.json: wavePanel.needLevelValue[1]: the number 1e39 is out of range for a float"},
        Break{&ContentFiles::game, "\"health\": 100", "\"health\": 1e400",
              "content/game.json: wall.health: the number ending at byte 100 is too large for any float"},
        // Whole numbers of 2^63 and more are quoted as written, not wrapped to negatives.
        Break{&ContentFiles::game, "\"fps\": 60", "\"fps\": 9223372036854775808",
              "content/game.json: fps: must be a whole number >= 1 and <= 240 (found 9223372036854775808)"},
        Break{&ContentFiles::game, "\"fps\": 60", "\"fps\": 18446744073709551615",
              "content/game.json: fps: must be a whole number >= 1 and <= 240 (found 18446744073709551615)"},
        Break{&ContentFiles::levels, "\"priority\": 10", "\"priority\": 18446744073709551615",
              "content/levels.json: cameras[0].priority: must be a whole number <= 2147483647 "
              "(found 18446744073709551615)"},
        Break{&ContentFiles::levels, "\"priority\": 10", "\"priority\": -9223372036854775808",
              "content/levels.json: cameras[0].priority: must be a whole number >= -2147483648 "
              "(found -9223372036854775808)"}));

// A content file nested far deeper than any the game reads is refused before it is parsed: copying
// or printing such a value recurses once per level and would overflow the stack.
TEST(ContentCheck, DeepNestingIsRefusedWithThePath) {
  ContentFiles files = RepositoryFiles();
  const size_t at = files.game.find("\"controlTime\": 5");
  files.game.replace(at, 16, "\"controlTime\": " + std::string(100000, '[') + std::string(100000, ']'));
  auto r = ParseContent(files);
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  EXPECT_EQ(std::get<ContentError>(r).message,
            "content/game.json: boot.controlTime[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
            "[0][0][0][0][0][0][0]: nested deeper than 32 levels");
}

TEST(ContentCheck, SynthFaultsNameTheSoundsField) {
  ContentFiles files = RepositoryFiles();
  const size_t at = files.sounds.find("\"duration\": 0.25");
  files.sounds.replace(at, 16, "\"duration\": -1");
  auto r = ParseContent(files);
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  const std::string& m = std::get<ContentError>(r).message;
  EXPECT_EQ(m.rfind("content/sounds.json: soundClips[0].synth", 0), 0u) << m;
  EXPECT_NE(m.find("duration"), std::string::npos) << m;
}

TEST(ContentCheck, AMissingFolderIsNamed) {
  auto r = LoadContent("/nonexistent/content");
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  EXPECT_NE(std::get<ContentError>(r).message.find("/nonexistent/content/game.json"), std::string::npos);
}

}  // namespace
}  // namespace hs::game
