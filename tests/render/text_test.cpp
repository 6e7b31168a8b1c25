// Text: the font bakes into the atlas, rich-text tags colour and size the characters without being
// shown, and layout honours alignment, line breaks and the rectangle's width.
#include "platform/render/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace hs::render {
namespace {

class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(HS_BAKED_FONT, std::ios::binary);
    std::vector<unsigned char> baked{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    atlas_ = new Atlas(1024, 2048);
    font_ = new Font();
    std::string error;
    loaded_ = font_->Load(baked, *atlas_, error);
  }
  static void TearDownTestSuite() {
    delete font_;
    delete atlas_;
  }
  void SetUp() override { ASSERT_TRUE(loaded_) << "the font the build baked does not load"; }

  static std::string Codepoints(const std::vector<RichChar>& chars) {
    std::string s;
    for (const RichChar& c : chars) s += static_cast<char>(c.codepoint < 128 ? c.codepoint : '#');
    return s;
  }

  static Atlas* atlas_;
  static Font* font_;
  static bool loaded_;
};
Atlas* TextTest::atlas_ = nullptr;
Font* TextTest::font_ = nullptr;
bool TextTest::loaded_ = false;

TEST_F(TextTest, GlyphsOfTheGamesTextsAreBaked) {
  for (char c : std::string("WAVE 3/10 00:45 +5 LEVEL CLEARED! x2")) {
    const Glyph& g = font_->GlyphFor(static_cast<uint32_t>(c));
    EXPECT_GT(g.advance, 0) << c;
    if (c != ' ') {
      EXPECT_GT(g.region.w, 0) << c;
    }
  }
  // A character outside the set shows the fallback rather than nothing.
  EXPECT_GT(font_->GlyphFor(0x4E2D).region.w, 0);
}

TEST_F(TextTest, ColourTagsColourTheirCharactersAndAreNotShown) {
  const auto chars = ParseRichText("a<color=#ff0000>bc</color>d", Color::White(), 40, true);
  ASSERT_EQ(Codepoints(chars), "abcd");
  EXPECT_EQ(chars[0].color, Color::White());
  EXPECT_EQ(chars[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(chars[2].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(chars[3].color, Color::White());
}

TEST_F(TextTest, NamedColoursSizesAndEmphasis) {
  const auto chars = ParseRichText("<b>x</b><color=yellow>y</color><size=150%>z</size>", Color::White(), 40, true);
  ASSERT_EQ(Codepoints(chars), "xyz");
  EXPECT_GT(chars[1].color.g, 0.9f);
  EXPECT_LT(chars[1].color.b, 0.1f);
  EXPECT_FLOAT_EQ(chars[2].size, 60);
}

TEST_F(TextTest, TheLabelAlphaCarriesIntoTaggedColours) {
  const auto chars = ParseRichText("<color=#00ff00>g</color>", Color{1, 1, 1, 0.5f}, 40, true);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_FLOAT_EQ(chars[0].color.a, 0.5f);
}

TEST_F(TextTest, PlainTextAndStrayBracketsShowAsWritten) {
  EXPECT_EQ(Codepoints(ParseRichText("<b>x</b>", Color::White(), 40, false)), "<b>x</b>");
  EXPECT_EQ(Codepoints(ParseRichText("1 < 2 > 0", Color::White(), 40, true)), "1 < 2 > 0");
}

TEST_F(TextTest, Utf8DecodesAndBadBytesBecomeReplacementCharacters) {
  const auto chars = ParseRichText("\xC3\xA9\xFF", Color::White(), 40, false);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].codepoint, 0xE9u);
  EXPECT_EQ(chars[1].codepoint, 0xFFFDu);
}

TEST_F(TextTest, CentredTextIsCentredInItsRectangle) {
  const auto chars = ParseRichText("PLAY", Color::White(), 60, false);
  const TextLayout l = LayoutText(*font_, chars, 500, 200, TextAlignment::Center);
  ASSERT_EQ(l.lines, 1);
  ASSERT_FALSE(l.glyphs.empty());
  const float left = l.glyphs.front().x;
  const PlacedGlyph& last = l.glyphs.back();
  const float right = last.x + last.glyph->region.w * last.scale;
  EXPECT_NEAR((left + right) / 2, 250, 6);
  float top = 1e9f, bottom = -1e9f;
  for (const PlacedGlyph& g : l.glyphs) {
    top = std::min(top, g.y);
    bottom = std::max(bottom, g.y + g.glyph->region.h * g.scale);
  }
  EXPECT_NEAR((top + bottom) / 2, 100, 10);
}

TEST_F(TextTest, RightAlignedTextEndsAtTheRightEdge) {
  const auto chars = ParseRichText("110", Color::White(), 50, false);
  const TextLayout l = LayoutText(*font_, chars, 300, 80, TextAlignment::Right);
  ASSERT_FALSE(l.glyphs.empty());
  const PlacedGlyph& last = l.glyphs.back();
  EXPECT_NEAR(last.x + last.glyph->region.w * last.scale, 300, 8);
}

TEST_F(TextTest, LongTextWrapsAtSpacesWithinTheWidth) {
  const auto chars = ParseRichText("A third shooter joins with exploding balls.", Color::White(), 28, false);
  const TextLayout l = LayoutText(*font_, chars, 290, 140, TextAlignment::Center);
  EXPECT_GE(l.lines, 2);
  EXPECT_LE(l.width, 290.5f);
  // Nothing is lost: every visible character is placed once.
  int visible = 0;
  for (const RichChar& c : chars) visible += c.codepoint != ' ';
  EXPECT_EQ(static_cast<int>(l.glyphs.size()), visible);
}

TEST_F(TextTest, NewlinesBreakLines) {
  const TextLayout l = LayoutText(*font_, ParseRichText("LEVEL\nCLEARED", Color::White(), 40, false), 1000, 300,
                                  TextAlignment::TopLeft);
  EXPECT_EQ(l.lines, 2);
  EXPECT_GT(l.glyphs.back().y, l.glyphs.front().y + 30);
}

TEST_F(TextTest, LargerTextIsWiderInProportion) {
  const float small = MeasureLine(*font_, "00:45", 30);
  const float large = MeasureLine(*font_, "00:45", 60);
  EXPECT_NEAR(large, small * 2, 1.0f);
}

// The layout cache lays a text out again exactly when a field of its request changes, gives what
// a fresh layout gives, and forgets texts that were not drawn in a frame.
TEST_F(TextTest, CachedLayoutsAreRemadeOnlyWhenTheirRequestChanges) {
  TextLayoutCache cache;
  const TextRequest timer{"00:45", Color::White(), 40, 260, 80, TextAlignment::Center, true};
  const CachedLayout first = cache.Layout(*font_, timer);
  EXPECT_EQ(cache.layoutsMade(), 1u);
  const TextLayout fresh = FitText(*font_, timer);
  ASSERT_EQ(first.glyphs.size(), fresh.glyphs.size());
  EXPECT_EQ(first.glyphs.back().x, fresh.glyphs.back().x);
  cache.EndFrame();

  (void)cache.Layout(*font_, timer);  // the next frame, nothing changed
  EXPECT_EQ(cache.layoutsMade(), 1u);
  const std::string sameText = "00:45";  // equal text from another buffer is the same request
  (void)cache.Layout(*font_, {sameText, Color::White(), 40, 260, 80, TextAlignment::Center, true});
  EXPECT_EQ(cache.layoutsMade(), 1u);

  struct Change {
    const char* what;
    TextRequest request;
  };
  const Change changes[] = {
      {"text", {"00:46", Color::White(), 40, 260, 80, TextAlignment::Center, true}},
      {"colour", {"00:45", Color{1, 1, 1, 0.5f}, 40, 260, 80, TextAlignment::Center, true}},
      {"size", {"00:45", Color::White(), 41, 260, 80, TextAlignment::Center, true}},
      {"width", {"00:45", Color::White(), 40, 200, 80, TextAlignment::Center, true}},
      {"height", {"00:45", Color::White(), 40, 260, 70, TextAlignment::Center, true}},
      {"alignment", {"00:45", Color::White(), 40, 260, 80, TextAlignment::Left, true}},
      {"tags", {"00:45", Color::White(), 40, 260, 80, TextAlignment::Center, false}},
  };
  uint64_t made = cache.layoutsMade();
  for (const Change& c : changes) {
    (void)cache.Layout(*font_, c.request);
    EXPECT_EQ(cache.layoutsMade(), ++made) << c.what;
  }
  cache.EndFrame();
  EXPECT_EQ(cache.size(), 8u);
  cache.EndFrame();  // a frame that drew nothing
  EXPECT_EQ(cache.size(), 0u);
}

// Texts that come and go as damage numbers do (five new ones a frame, each drawn for twenty frames)
// beside a label that stays, for long enough that the cache's buffers fill and are packed again
// many times while layouts live on (and once a text too long for them makes them grow): every
// layout it hands out is what a fresh layout gives, and only the texts new in a frame are laid out.
TEST_F(TextTest, CachedLayoutsStayRightWhileTextsComeAndGo) {
  TextLayoutCache cache;
  const std::string longText(TextLayoutCache::kGlyphRoom + 100, 'W');
  std::set<std::string> previous;
  uint64_t expectedMade = 0;
  for (int frame = 0; frame < 450; ++frame) {
    std::vector<std::string> texts;
    if (frame >= 3) texts.push_back("SCORE 1234");
    for (int born = std::max(0, frame - 19); born <= frame; ++born)
      for (int k = 0; k < 5; ++k)  // appended piece by piece: g++ 12's false -Wrestrict at -O2
        texts.push_back(std::string("-").append(std::to_string(born * 5 + k)).append(" critical"));
    if (frame == 200) texts.push_back(longText);
    std::set<std::string> drawn;
    for (const std::string& text : texts) {
      const TextRequest request{text, Color::White(), 30, 0, 0, TextAlignment::Center, true};
      if (!previous.count(text) && !drawn.count(text)) ++expectedMade;
      drawn.insert(text);
      const CachedLayout got = cache.Layout(*font_, request);
      const TextLayout fresh = FitText(*font_, request);
      const std::string what = std::string("frame ").append(std::to_string(frame)).append(", '").append(text.substr(0, 20)).append("'");
      ASSERT_EQ(got.glyphs.size(), fresh.glyphs.size()) << what;
      for (size_t g = 0; g < fresh.glyphs.size(); ++g) {
        ASSERT_EQ(got.glyphs[g].glyph, fresh.glyphs[g].glyph) << what;
        ASSERT_EQ(got.glyphs[g].x, fresh.glyphs[g].x) << what;
      }
      ASSERT_EQ(got.width, fresh.width) << what;
      ASSERT_EQ(got.lines, fresh.lines) << what;
    }
    ASSERT_EQ(cache.layoutsMade(), expectedMade) << "frame " << frame;
    cache.EndFrame();
    ASSERT_EQ(cache.size(), drawn.size());
    previous = drawn;
  }
}

TEST(AtlasTest, RegionsNeverOverlapAndStayInside) {
  Atlas atlas(128, 128);
  std::vector<AtlasRegion> got;
  while (auto r = atlas.Allocate(20, 13)) got.push_back(*r);
  ASSERT_GT(got.size(), 10u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_LE(got[i].x + got[i].w, 128);
    EXPECT_LE(got[i].y + got[i].h, 128);
    for (size_t j = i + 1; j < got.size(); ++j) {
      const bool apart = got[i].x + got[i].w <= got[j].x || got[j].x + got[j].w <= got[i].x ||
                         got[i].y + got[i].h <= got[j].y || got[j].y + got[j].h <= got[i].y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  EXPECT_FALSE(atlas.Allocate(200, 10).has_value());
}

// An atlas that makes its rows as regions need them packs exactly as one made whole, keeps what
// was written when it adds rows, and still ends at its height.
TEST(AtlasTest, RowsMadeLaterKeepTheirPixelsAndTheSamePacking) {
  Atlas whole(64, 128), grown(64, 128, 8);
  EXPECT_EQ(grown.pixels().size(), 64u * 8 * 4);
  std::optional<AtlasRegion> first;
  int regions = 0;
  while (true) {
    const auto a = whole.Allocate(30, 11), b = grown.Allocate(30, 11);
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a) break;
    ++regions;
    EXPECT_EQ(std::tie(b->x, b->y, b->w, b->h), std::tie(a->x, a->y, a->w, a->h)) << regions;
    EXPECT_EQ(b->v1, a->v1) << "texture coordinates are shares of the whole height";
    ASSERT_LE(static_cast<size_t>(b->y + b->h) * 64 * 4, grown.pixels().size()) << "a region past the rows made";
    grown.Pixel(b->x + b->w - 1, b->y + b->h - 1)[0] = 7;  // the region's last pixel is writable
    if (!first) {
      first = b;
      grown.Pixel(first->x, first->y)[3] = 200;
    }
  }
  EXPECT_GT(regions, 8);
  EXPECT_EQ(grown.Pixel(first->x, first->y)[3], 200) << "the first region's pixel was lost when rows were added";
  EXPECT_LE(grown.pixels().size(), 64u * 128 * 4) << "rows past the atlas's height";
}

}  // namespace
}  // namespace hs::render
