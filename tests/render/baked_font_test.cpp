// The baked font: what the font tool writes reads back glyph for glyph, and a file that does not add
// up (cut short, another format, counts that the data cannot hold) is refused with a message saying
// what is wrong, never read past its end.
#include "platform/render/baked_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/render/atlas.h"
#include "platform/render/text.h"
#include "tools/font_bake/font_bake.h"

namespace hs::render {
namespace {

std::vector<unsigned char> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BakedFont SmallFont() {
  BakedFont f;
  f.ascent = 37;
  f.descent = 9.5f;
  f.lineGap = 1;
  f.glyphs.push_back({'A', 27, -1, -30, 3, 2, {1, 2, 3, 4, 5, 6}});
  f.glyphs.push_back({' ', 12, 0, 0, 0, 0, {}});
  f.kerning = {{'A', 'V', -2.5f}, {'V', 'A', -2.25f}};
  return f;
}

TEST(BakedFont, ReadsBackWhatTheToolWrites) {
  std::string error;
  const auto back = ParseBakedFont(SerializeBakedFont(SmallFont()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_FLOAT_EQ(back->ascent, 37);
  EXPECT_FLOAT_EQ(back->descent, 9.5f);
  ASSERT_EQ(back->glyphs.size(), 2u);
  EXPECT_EQ(back->glyphs[0].codepoint, 'A');
  EXPECT_EQ(back->glyphs[0].field, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(back->glyphs[1].width, 0);
  ASSERT_EQ(back->kerning.size(), 2u);
  EXPECT_FLOAT_EQ(back->kerning[1].advance, -2.25f);
}

TEST(BakedFont, RefusesFilesThatDoNotAddUp) {
  const std::vector<uint8_t> good = SerializeBakedFont(SmallFont());
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  auto withCount = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  auto swappedPairs = [&] {
    BakedFont f = SmallFont();
    std::swap(f.kerning[0], f.kerning[1]);
    return SerializeBakedFont(f);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    const char* says;
  };
  const Case cases[] = {
      {"empty", {}, "not a baked font"},
      {"a TrueType file", {0, 1, 0, 0, 0, 16, 1, 0, 0, 4}, "not a baked font"},
      {"cut in the header", cut(14), "inside its header"},
      {"cut in a glyph's field", cut(8 + 20 + 20 + 3), "inside a glyph's field"},
      {"cut in the kerning", cut(good.size() - 5), "kerning table"},
      {"a glyph count past any font", withCount(8 + 12, 1u << 30), "more than a font"},
      {"a pair count the data cannot hold", withCount(8 + 16, 7), "kerning table"},
      {"pairs out of order", swappedPairs(), "not in order"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseBakedFont(c.data, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(BakedFont, TheBuildsFontLoadsWithItsKerning) {
  // A Font loads the build's file with the kerning the TrueType file has ("AV" closer than "AA"),
  // and every printable ASCII character is in it.
  std::string error;
  Atlas atlas(1024, 2048);
  Font font;
  ASSERT_TRUE(font.Load(ReadAll(HS_BAKED_FONT), atlas, error)) << error;
  EXPECT_LT(font.Kerning('A', 'V'), font.Kerning('A', 'A'));
  for (uint32_t c = 33; c < 127; ++c) EXPECT_GT(font.GlyphFor(c).region.w, 0) << static_cast<char>(c);
}

TEST(BakedFont, TheSubsetIsAsciiAndWhatTheTextsHold) {
  // Printable ASCII always; beyond it, exactly the characters the texts use, once each, sorted; a
  // byte that starts no character is skipped rather than read as one.
  const std::vector<std::string> texts = {"WAVE 3", "caf\xc3\xa9 \xe2\x86\x92 \xc3\xa9", "bad \xff\xc3"};
  const std::vector<uint32_t> set = CharacterSetFor(texts);
  ASSERT_EQ(set.size(), 95u + 2u);
  EXPECT_EQ(set.front(), ' ');
  EXPECT_EQ(set[95], 0xE9u);
  EXPECT_EQ(set[96], 0x2192u);
}

TEST(BakedFont, AFontThatDoesNotFitTheAtlasSaysSo) {
  BakedFont f = SmallFont();
  f.glyphs[0] = {'A', 27, 0, 0, 64, 64, std::vector<uint8_t>(64 * 64, 128)};
  Atlas tiny(32, 32);
  Font font;
  std::string error;
  EXPECT_FALSE(font.Load(SerializeBakedFont(f), tiny, error));
  EXPECT_NE(error.find("atlas is full"), std::string::npos) << error;
}

TEST(BakedFont, TheToolRefusesWhatIsNotAFont) {
  const std::vector<unsigned char> notAFont(100, 7);
  std::string error;
  EXPECT_FALSE(BakeTrueType(notAFont, CharacterSetFor({}), error));
  EXPECT_EQ(error, "not a TrueType font");
}

}  // namespace
}  // namespace hs::render
