// baked_font.h: the HUD font as the build bakes it: the glyphs the game's texts use, each a
// signed distance field, with their metrics and the kerning pairs between them.
//
// The build's font tool (tools/font_bake) reads the TrueType file once and writes this format, so
// the game ships no TrueType file and does no glyph work at start-up: loading is a copy of each
// field into the atlas. The format, all little-endian:
//   magic "HSSDF01\0"; float ascent, descent, line gap (bake pixels); uint32 glyph count, pair count
//   per glyph: uint32 code point, float advance, float x0, y0, uint16 width, height, then
//              width x height bytes of field (0.5 on the outline, as Font describes)
//   per pair:  uint32 left, uint32 right, float extra advance (bake pixels), sorted by (left, right)
// ParseBakedFont checks every length against the data and refuses a file that does not add up. The
// writer is the font tool's (tools/font_bake/font_bake.h).
//
// Standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hs::render {

inline constexpr char kBakedFontMagic[8] = {'H', 'S', 'S', 'D', 'F', '0', '1', '\0'};
inline constexpr float kGlyphBakePixels = 40;  // em size the distance fields are baked at
inline constexpr int kGlyphSdfPadding = 6;     // bake pixels of field around each glyph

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
  float ascent = 0, descent = 0, lineGap = 0;
  std::vector<BakedGlyph> glyphs;
  std::vector<KerningPair> kerning;  // sorted by (left, right)
};

// The font, or nullopt with the reason in `error`.
[[nodiscard]] std::optional<BakedFont> ParseBakedFont(std::span<const uint8_t> data, std::string& error);
[[nodiscard]] bool IsBakedFont(std::span<const uint8_t> data) noexcept;

}  // namespace hs::render
