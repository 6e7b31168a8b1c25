// baked_font.h: the HUD font as the build bakes it: the glyphs the game's texts use, each a
// signed distance field, with their metrics and the kerning pairs between them.
//
// The build's font tool (tools/font_bake) reads the TrueType file once and writes this format, so
// the game ships no TrueType file and does no glyph work at start-up: loading is a copy of each
// field into the atlas. The format, all little-endian:
//   magic "HSSDF03\0"; float em size (bake pixels per em, what the fields were rendered at);
//   float ascent, descent, line gap (bake pixels); uint32 glyph count, pair count
//   per glyph: uint32 code point, float advance, float x0, y0, uint16 width, height, then
//              width x height bytes of field (0.5 on the outline, as Font describes), coded as below
//   per pair:  uint32 left, uint32 right, float extra advance (bake pixels), sorted by (left, right)
// A field is stored as what is left after predicting each byte from its neighbours (left + above -
// above-left, clamped to a byte; the first row from the left, the first column from above), modulo
// 256. A distance field is nearly a plane between outlines, so the residuals are mostly zeros and
// the file the browser downloads gzips to about two thirds of the raw fields' size.
// ParseBakedFont checks every length against the data and refuses a file that does not add up. The
// writer is the font tool's (tools/font_bake/font_bake.h).
//
// Each build picks its bake size: the desktop bakes at kGlyphBakePixels, the browser smaller (its
// download is what a phone waits for). The spread and padding are shares of the em, so that one
// field unit covers the same share of a glyph at any bake size and an outline width (in field
// units) draws as thick whatever the file's em size.
//
// Standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hs::render {

inline constexpr char kBakedFontMagic[8] = {'H', 'S', 'S', 'D', 'F', '0', '3', '\0'};
inline constexpr float kGlyphBakePixels = 40;  // the desktop's em size, and the font tool's default
// The em sizes a file may give: below the smallest a title's corners go round; above the largest
// the fields only grow the file.
inline constexpr float kMinGlyphBakePixels = 16;
inline constexpr float kMaxGlyphBakePixels = 128;
// Ems from the outline to where the field reaches 0 (outside) or 1 (inside): 6 pixels at 40.
inline constexpr float kGlyphSdfSpreadEms = 0.15f;
// Ems of field kept round each glyph: enough for the widest text outline (0.2 of the field, 0.06
// em) and its soft edge; the rest of the spread is never drawn. 4 pixels at 40.
inline constexpr float kGlyphSdfPaddingEms = 0.1f;
// The field's values are multiples of this (the font tool rounds them): 128 levels over the spread.
inline constexpr int kGlyphFieldStep = 2;

struct BakedGlyph {
  uint32_t codepoint = 0;
  float advance = 0, x0 = 0, y0 = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> field;  // width x height, rows top down
};

struct KerningPair {
  uint32_t left = 0, right = 0;
  float advance = 0;
};

struct BakedFont {
  float emPixels = kGlyphBakePixels;  // bake pixels per em: every other length is in these
  float ascent = 0, descent = 0, lineGap = 0;
  std::vector<BakedGlyph> glyphs;
  std::vector<KerningPair> kerning;  // sorted by (left, right)
};

// A field's bytes (rows of `width`) coded as the file stores them, and back; both work in place
// and accept any width (0 included) and a last row cut short.
void PredictField(std::span<uint8_t> field, int width) noexcept;
void UnpredictField(std::span<uint8_t> field, int width) noexcept;

// The font, or nullopt with the reason in `error`.
[[nodiscard]] std::optional<BakedFont> ParseBakedFont(std::span<const uint8_t> data, std::string& error);
[[nodiscard]] bool IsBakedFont(std::span<const uint8_t> data) noexcept;

}  // namespace hs::render
