// The baked font: what the font tool writes reads back glyph for glyph, and a file that does not add
// up (cut short, another format, counts that the data cannot hold) is refused with a message saying
// what is wrong, never read past its end.
#include "platform/render/baked_font.h"

#include <gtest/gtest.h>

#include <cmath>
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
  f.emPixels = 32;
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
  EXPECT_FLOAT_EQ(back->emPixels, 32);
  EXPECT_FLOAT_EQ(back->ascent, 37);
  EXPECT_FLOAT_EQ(back->descent, 9.5f);
  ASSERT_EQ(back->glyphs.size(), 2u);
  EXPECT_EQ(back->glyphs[0].codepoint, 'A');
  EXPECT_EQ(back->glyphs[0].field, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(back->glyphs[1].width, 0);
  ASSERT_EQ(back->kerning.size(), 2u);
  EXPECT_FLOAT_EQ(back->kerning[1].advance, -2.25f);
}

TEST(BakedFont, FieldsComeBackByteForByteThroughTheCoding) {
  // The file stores prediction residuals; whatever the field, reading gives back the baked bytes:
  // predictions past 255 or below 0 (clamped), one row, one column, a last row cut short.
  std::vector<uint8_t> ramp(7 * 5);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 37 % 256);
  struct Case {
    const char* what;
    int width;
    std::vector<uint8_t> field;
  };
  const Case cases[] = {
      {"a hash of every byte", 7, ramp},
      {"a bright corner that predicts past 255", 2, {0, 255, 255, 7}},
      {"a dark corner that predicts below 0", 2, {255, 0, 0, 7}},
      {"one row", 6, {9, 200, 3, 3, 250, 0}},
      {"one column", 1, {9, 200, 3, 3, 250, 0}},
      {"a last row cut short", 4, {1, 2, 3, 4, 250, 7}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.field;
    PredictField(bytes, c.width);
    UnpredictField(bytes, c.width);
    EXPECT_EQ(bytes, c.field) << c.what;
  }
  // And through a whole file, for a glyph with a real width.
  BakedFont f = SmallFont();
  f.glyphs[0] = {'A', 27, -1, -30, 7, 5, ramp};
  std::string error;
  const auto back = ParseBakedFont(SerializeBakedFont(f), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->glyphs[0].field, ramp);
}

TEST(BakedFont, RefusesFilesThatDoNotAddUp) {
  const std::vector<uint8_t> good = SerializeBakedFont(SmallFont());
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  auto withCount = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  auto withEm = [&](float em) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 8, &em, 4);
    return b;
  };
  std::vector<uint8_t> olderVersion = good;
  olderVersion[6] = '2';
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
      {"an older version's file", olderVersion, "another version (HSSDF02"},
      {"cut in the em size", cut(10), "inside its header"},
      {"cut in the header", cut(18), "inside its header"},
      {"cut in a glyph's field", cut(8 + 24 + 20 + 3), "inside a glyph's field"},
      {"cut in the kerning", cut(good.size() - 5), "kerning table"},
      {"an em size of 0", withEm(0), "em size 0"},
      {"an em size below the smallest", withEm(kMinGlyphBakePixels - 1), "outside 16..128"},
      {"an em size past the largest", withEm(kMaxGlyphBakePixels * 2), "outside 16..128"},
      {"an em size that is no number", withEm(std::nanf("")), "outside 16..128"},
      {"a glyph count past any font", withCount(8 + 16, 1u << 30), "more than a font"},
      {"a pair count the data cannot hold", withCount(8 + 20, 7), "kerning table"},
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

TEST(BakedFont, TheToolRefusesWhatIsNotAFontOrASizeItCanBake) {
  const std::vector<unsigned char> notAFont(100, 7);
  std::string error;
  EXPECT_FALSE(BakeTrueType(notAFont, CharacterSetFor({}), error));
  EXPECT_EQ(error, "not a TrueType font");
  const auto ttf = ReadAll(std::filesystem::path(HS_CONTENT_DIR) / "fonts/DejaVuSans-Bold.ttf");
  for (const float em : {0.0f, kMinGlyphBakePixels - 0.5f, kMaxGlyphBakePixels + 1, std::nanf("")}) {
    error.clear();
    EXPECT_FALSE(BakeTrueType(ttf, CharacterSetFor({}), error, em)) << em;
    EXPECT_NE(error.find("outside 16..128"), std::string::npos) << em << ": " << error;
  }
}

TEST(BakedFont, TextLaysOutAlikeWhateverSizeTheFontWasBakedAt) {
  // The browser bakes smaller than the desktop. Loaded from either bake, a text of the same em size
  // takes the same room, line for line, and each glyph's quad covers the same place on the screen
  // to within the rounding of its field's box (and padding) to whole bake pixels.
  const auto ttf = ReadAll(std::filesystem::path(HS_CONTENT_DIR) / "fonts/DejaVuSans-Bold.ttf");
  struct Bake {
    explicit Bake(float e) : em(e) {}
    float em;
    Atlas atlas{1024, 1024};
    Font font;
    TextLayout layout;
  };
  Bake bakes[] = {Bake(kGlyphBakePixels), Bake(32), Bake(kMinGlyphBakePixels)};
  const TextRequest request{"LEVEL CLEARED!\nWave 3 \xe2\x80\x94 AV To", Color::White(), 72, 1000, 400,
                            TextAlignment::Center, true};
  for (Bake& b : bakes) {
    std::string error;
    const auto baked = BakeTrueType(ttf, CharacterSetFor({request.text.data()}), error, b.em);
    ASSERT_TRUE(baked) << error;
    EXPECT_EQ(baked->emPixels, b.em);
    ASSERT_TRUE(b.font.Load(SerializeBakedFont(*baked), b.atlas, error)) << error;
    EXPECT_EQ(b.font.emPixels(), b.em);
    b.layout = FitText(b.font, request);
  }
  const TextLayout& desktop = bakes[0].layout;
  ASSERT_EQ(desktop.lines, 2);
  for (const Bake& b : bakes) {
    SCOPED_TRACE(b.em);
    EXPECT_EQ(b.layout.lines, desktop.lines);
    EXPECT_NEAR(b.layout.width, desktop.width, 0.5f);
    EXPECT_NEAR(b.layout.height, desktop.height, 0.01f);
    ASSERT_EQ(b.layout.glyphs.size(), desktop.glyphs.size());
    for (size_t i = 0; i < desktop.glyphs.size(); ++i) {
      const PlacedGlyph& p = b.layout.glyphs[i];
      const PlacedGlyph& d = desktop.glyphs[i];
      EXPECT_NEAR(p.scale * b.em, d.scale * kGlyphBakePixels, 1e-3f);
      // Corners to within the rounding of a field's box to whole bake pixels (at most one each).
      const float slack = p.scale + d.scale;
      EXPECT_NEAR(p.x, d.x, slack) << i;
      EXPECT_NEAR(p.y, d.y, slack) << i;
      EXPECT_NEAR(p.x + p.glyph->region.w * p.scale, d.x + d.glyph->region.w * d.scale, 2 * slack) << i;
    }
  }
}

}  // namespace
}  // namespace hs::render
