// The content check: the repository's content passes; each broken file gives one message that
// names the file, the field and the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/content/content.h"
#include "game/content/field_content.h"
#include "tests/game/support/content_break.h"

namespace hs::game {
namespace {

using testing::ReadRepositoryFile;

// Feeds the content reader good, broken and missing input, and checks that it gives either a
// GameContent or a ContentError with the expected text. The parse tests take the repository's JSON
// as strings, change one of them in memory and pass the set to ParseContent, so the real files
// stay as they are. The particle tests go through LoadContent, which reads a folder, and so work
// on a temporary copy. A result holds one of two types, and a test asserts which before it reads
// the value.
ContentFiles RepositoryFiles() {
  return {"content", ReadRepositoryFile("game.json"), ReadRepositoryFile("levels.json"),
          ReadRepositoryFile("sounds.json")};
}

TEST(ContentCheck, TheRepositoryContentPasses) {
  auto r = LoadContent(HS_CONTENT_DIR);
  // The text after << is evaluated only if the assertion fails, which is when r holds a
  // ContentError; on a good load that std::get would throw.
  ASSERT_TRUE(std::holds_alternative<GameContent>(r)) << std::get<ContentError>(r).message;
  const GameContent& c = std::get<GameContent>(r);
  // Levels have a lower bound, so more can be added without a change here; the number of sounds is
  // pinned, so a new sound needs this line changed.
  EXPECT_GE(c.levels.size(), 5u);
  EXPECT_GE(c.randomLevels.size(), 1u);
  EXPECT_EQ(c.sounds.size(), 5u);
}

using Break = testing::ContentBreak<ContentFiles>;

// A case holds the member of ContentFiles to edit, the text to look for, what to put in its place
// and the message expected.
class BrokenContent : public ::testing::TestWithParam<Break> {};

TEST_P(BrokenContent, GivesOneMessageNamingFileFieldAndRule) {
  auto r = ParseContent(GetParam().Apply(RepositoryFiles()));
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  // The whole message must be equal, so a change of wording in the content check needs the same
  // change in the table.
  EXPECT_EQ(std::get<ContentError>(r).message, GetParam().message);
}

// The texts to look for are literal, spacing included, so reformatting a content file or retuning
// a quoted value breaks its case. Indexes count from 0: -16 is the second value, hence
// needLevelValue[1]. 1e39 fits a double but not a float, so the message can quote it; 1e400 is
// beyond a double as well, and the message gives its byte position instead. 9223372036854775808 is
// one above the largest signed 64-bit number, and 18446744073709551615 would become -1 if it
// wrapped.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        Break{&ContentFiles::game, "\"fps\": 60", "\"fps\": 0",
              "content/game.json: fps: must be a whole number >= 1 and <= 240 (found 0)"},
        Break{&ContentFiles::game, "{", "[", "content/game.json: not valid JSON (error at byte 10)"},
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
  // 16 is the length of the text "controlTime": 5 with its quotes. The brackets balance, so the
  // text is valid JSON and depth is the one reason to refuse it. If the content no longer has that
  // text, find gives npos and replace throws, which fails the test.
  files.game.replace(at, 16, "\"controlTime\": " + std::string(100000, '[') + std::string(100000, ']'));
  auto r = ParseContent(files);
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  // The path ends at the first level past the limit. The root object, boot and the outermost array
  // are levels 1 to 3, so thirty [0] steps lead to level 33.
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
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this path. The rest is checked just for the field's name, which leaves the wording
  // free.
  EXPECT_EQ(m.rfind("content/sounds.json: soundClips[0].synth", 0), 0u) << m;
  EXPECT_NE(m.find("duration"), std::string::npos) << m;
}

TEST(ContentCheck, AMissingFolderIsNamed) {
  auto r = LoadContent("/nonexistent/content");
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  // The message must hold the path as the caller gave it, so that a wrong folder can be
  // recognised.
  EXPECT_NE(std::get<ContentError>(r).message.find("/nonexistent/content/game.json"), std::string::npos);
}

// The particle effects: the built-in library, changed or joined by an optional particles.json
// that the content check reads like any other file.
class ParticleContent : public ::testing::Test {
 protected:
  // The folder carries the test's name, so two tests of this fixture running at once don't share
  // it. Removing it first clears what an interrupted run left behind. The parent has to exist
  // before the copy, which creates only the last folder of its target.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("hoopsiege-particles-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::copy(HS_CONTENT_DIR, dir_ / "content", std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before LoadContent reads it.
  void WriteParticles(const std::string& text) { std::ofstream(dir_ / "content" / "particles.json") << text; }

  std::filesystem::path dir_;
};

TEST_F(ParticleContent, WithoutAFileTheGameHasTheBuiltInEffects) {
  auto r = LoadContent(dir_ / "content");
  ASSERT_TRUE(std::holds_alternative<GameContent>(r)) << std::get<ContentError>(r).message;
  const GameContent& c = std::get<GameContent>(r);
  const ParticlePresetLibrary builtIn = ParticlePresetLibrary::BuiltIn();
  EXPECT_EQ(c.particles.Names(), builtIn.Names());
  // Compared with the built-in library, not with a number, so retuning the fire effect doesn't
  // break this test.
  EXPECT_EQ(EffectPreset(c, "fire").startLifetime.max, builtIn.Find("fire")->startLifetime.max);
}

TEST_F(ParticleContent, TheFileChangesAnEffectByNameAndANewOneCanBeNamedByTheField) {
  WriteParticles(R"({"fire": {"startLifetime": [0.2, 0.3]}, "goldDust": {"base": "hit", "maxParticles": 12}})");
  // The field content may now name the new effect.
  std::string field = testing::ReadRepositoryFile("field.json");
  const size_t at = field.find("\"explosionEffect\": \"");
  ASSERT_NE(at, std::string::npos);
  const size_t value = at + std::string("\"explosionEffect\": \"").size();
  // Puts the new name between the quotes: value is the index just after the opening quote, and the
  // search from there finds the closing one. The old name may have any length.
  field.replace(value, field.find('"', value) - value, "goldDust");
  std::ofstream(dir_ / "content" / "field.json") << field;

  auto r = LoadContent(dir_ / "content");
  ASSERT_TRUE(std::holds_alternative<GameContent>(r)) << std::get<ContentError>(r).message;
  const GameContent& c = std::get<GameContent>(r);
  // The pair is [min, max], so the file's second number is the one read here.
  EXPECT_EQ(EffectPreset(c, "fire").startLifetime.max, 0.3f);
  EXPECT_EQ(EffectPreset(c, "goldDust").maxParticles, 12);
  EXPECT_EQ(c.field->barrel.explosionEffect, "goldDust");
}

TEST_F(ParticleContent, AFaultInTheFileStopsTheLoadNamingFileFieldAndRule) {
  // The field name is misspelled on purpose: an unknown field stops the load, where ignoring it
  // would leave the effect silently unchanged.
  WriteParticles(R"({"fire": {"startLifetme": 1}})");
  auto r = LoadContent(dir_ / "content");
  ASSERT_TRUE(std::holds_alternative<ContentError>(r));
  EXPECT_EQ(std::get<ContentError>(r).message.rfind("content/particles.json: fire.startLifetme: unknown field", 0), 0u)
      << std::get<ContentError>(r).message;
}

}  // namespace
}  // namespace hs::game
