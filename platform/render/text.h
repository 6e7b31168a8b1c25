// text.h: the glyph atlas and text layout of every label, popup and caption.
//
// Font loads the font the build baked (baked_font.h: each glyph of the game's character set a signed
// distance field, the distance to the outline with 0.5 on the edge, so that one bake stays sharp at
// any size and gives outlines for free) and copies its fields into the atlas. Sizes are em sizes in
// pixels (a label's font size times its canvas's scale); the font's own em size (the file's) only
// sets how far its glyphs are scaled, so a text lays out the same whatever size it was baked at.
//
// Rich text: ParseRichText reads <color=#rrggbb>, <color=#rrggbbaa>, <color=name>, <size=N> (pixels
// at the label's scale, or N% of it) and their closing tags, and <b>/<i>, which are accepted and
// ignored (one weight ships); any other tag is dropped. A '<' that opens no tag is shown as it is.
//
// LayoutText lays the characters out in a rectangle: lines break at '\n', and at spaces when a line
// would run wider than the rectangle; the block of lines is placed by the alignment. Positions are
// pixels from the rectangle's top-left corner, y down. FitText does the whole job for a label:
// parses, lays out, and shrinks text that would spill out of its rectangle. TextLayoutCache keeps
// FitText's results from frame to frame, so a label is laid out again only when its text or
// anything it is laid out from (rectangle, size, colour, alignment, tags) changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/atlas.h"
#include "platform/render/baked_font.h"
#include "platform/ui/label.h"

namespace hs::render {

struct Glyph {
  AtlasRegion region;          // the distance field in the atlas (empty for a space)
  float x0 = 0, y0 = 0;        // its top-left corner from the pen, in bake pixels, y down
  float advance = 0;           // in bake pixels
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a baked font and copies its glyphs into `atlas`. False with the reason in `error` when
  // the data is not a baked font or the atlas is full.
  bool Load(std::span<const uint8_t> baked, Atlas& atlas, std::string& error);
  [[nodiscard]] bool loaded() const noexcept { return loaded_; }

  // The glyph for a code point; '?' for one the set does not hold.
  [[nodiscard]] const Glyph& GlyphFor(uint32_t codepoint) const;
  // Extra advance between two characters, in bake pixels.
  [[nodiscard]] float Kerning(uint32_t left, uint32_t right) const;
  // Bake pixels per em, as the file records it: a text of em size S draws its glyphs at S / emPixels.
  [[nodiscard]] float emPixels() const noexcept { return emPixels_; }
  [[nodiscard]] float ascent() const noexcept { return ascent_; }    // bake pixels above the baseline
  [[nodiscard]] float descent() const noexcept { return descent_; }  // below it (positive)
  [[nodiscard]] float lineGap() const noexcept { return lineGap_; }

 private:
  std::vector<KerningPair> kerning_;  // sorted by (left, right)
  std::unordered_map<uint32_t, Glyph> glyphs_;
  Glyph fallback_;
  float emPixels_ = kGlyphBakePixels, ascent_ = 0, descent_ = 0, lineGap_ = 0;
  bool loaded_ = false;
};

struct RichChar {
  uint32_t codepoint;
  Color color;
  float size;  // em size in pixels
};

// One line of a layout: characters [begin, end) without the break.
struct TextLine {
  size_t begin = 0, end = 0;
  float width = 0;
  float size = 0;  // the largest em size on the line
};

// Buffers that parsing and layout reuse, so that text drawn every frame allocates nothing once they
// have grown to the longest text.
struct TextScratch {
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<TextLine> lines;
};

// Decodes UTF-8 (invalid bytes read as U+FFFD) and applies the tags when `rich` is on.
[[nodiscard]] std::vector<RichChar> ParseRichText(std::string_view text, Color base, float sizePixels, bool rich);
// The same into `out` (replaced), with the tag stacks in `scratch`.
void ParseRichText(std::string_view text, Color base, float sizePixels, bool rich, std::vector<RichChar>& out,
                   TextScratch& scratch);

struct PlacedGlyph {
  const Glyph* glyph;
  float x, y;   // the glyph quad's top-left corner, pixels from the rectangle's top-left, y down
  float scale;  // screen pixels per bake pixel
  Color color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0, height = 0;  // of the block of lines
  int lines = 0;
};

[[nodiscard]] TextLayout LayoutText(const Font& font, const std::vector<RichChar>& chars, float rectWidth,
                                    float rectHeight, TextAlignment alignment, bool wrap = true);
// The same into `out` (replaced), with the lines in `scratch`.
void LayoutText(const Font& font, const std::vector<RichChar>& chars, float rectWidth, float rectHeight,
                TextAlignment alignment, bool wrap, TextLayout& out, TextScratch& scratch);

// Plain text: the width in pixels of one line at an em size.
[[nodiscard]] float MeasureLine(const Font& font, std::string_view text, float sizePixels);

// What a text is laid out from.
struct TextRequest {
  std::string_view text;
  Color color;          // of the characters no tag colours
  float sizePixels = 0;  // em size
  float width = 0, height = 0;  // the rectangle
  TextAlignment alignment = TextAlignment::Center;
  bool rich = true;
};

// Parses and lays the text out; text that would spill out of its rectangle (a title that wraps
// onto the line below) is made smaller until it fits, down to about half its size.
[[nodiscard]] TextLayout FitText(const Font& font, const TextRequest& request);
// The same into `out` (replaced), with the characters and the tag stacks in reused buffers.
void FitText(const Font& font, const TextRequest& request, TextLayout& out, std::vector<RichChar>& chars,
             TextScratch& scratch);

// A layout kept by TextLayoutCache: its glyphs stay where they are until the cache's next Layout
// or EndFrame call.
struct CachedLayout {
  std::span<const PlacedGlyph> glyphs;
  float width = 0, height = 0;
  int lines = 0;
};

// FitText's layouts of the texts drawn in recent frames. A text is laid out when first asked for,
// or when any field of its request differs; a layout not asked for during a frame is dropped at
// that frame's end (EndFrame). Nothing is allocated while the texts drawn at once fit the room the
// cache starts with (kGlyphRoom glyphs, kTextRoom bytes of text, kEntryRoom texts, each up to
// kLongestText characters): the glyphs and texts of every layout share two buffers, packed again
// when the end of one is reached, and the layouts are found through an open-addressed table.
// Beyond that room the buffers grow (and then keep what they grew to).
class TextLayoutCache {
 public:
  static constexpr size_t kGlyphRoom = 4096;
  static constexpr size_t kTextRoom = 8192;
  static constexpr size_t kEntryRoom = 256;
  static constexpr size_t kLongestText = 1024;

  TextLayoutCache();

  [[nodiscard]] CachedLayout Layout(const Font& font, const TextRequest& request);
  void EndFrame();
  [[nodiscard]] size_t size() const noexcept { return entries_.size(); }
  // Layouts made since the cache began: a caller's way to see that nothing was laid out again.
  [[nodiscard]] uint64_t layoutsMade() const noexcept { return made_; }

 private:
  struct Entry {
    uint64_t hash = 0;
    TextRequest request;  // its text points into text_
    size_t glyphBegin = 0, glyphCount = 0;
    size_t textBegin = 0;
    float width = 0, height = 0;
    int lines = 0;
    uint64_t frame = 0;  // the last frame it was asked for
  };
  static constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

  [[nodiscard]] uint32_t Find(uint64_t hash, const TextRequest& request) const noexcept;
  [[nodiscard]] CachedLayout ViewOf(const Entry& e) const noexcept;
  void Add(const TextRequest& request, uint64_t hash);
  // Room at the ends of the buffers for `glyphs` more glyphs and `bytes` more text: packs the live
  // layouts to the front first, and grows a buffer only when that is not enough.
  void MakeRoom(size_t glyphs, size_t bytes);
  void Reindex();

  std::vector<Entry> entries_;       // in the order of their places in the buffers
  std::vector<uint32_t> index_;      // open addressing by hash: an entry, or kNoEntry
  std::vector<PlacedGlyph> glyphs_;  // every entry's glyphs, packed
  std::vector<char> text_;           // every entry's text
  size_t glyphEnd_ = 0, textEnd_ = 0;  // how much of each buffer is in use
  TextLayout layout_;                // FitText's output, copied into glyphs_
  std::vector<RichChar> chars_;      // a layout's parse
  TextScratch scratch_;
  uint64_t frame_ = 1;
  uint64_t made_ = 0;
};

}  // namespace hs::render
