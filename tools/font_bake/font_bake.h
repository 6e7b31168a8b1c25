// font_bake.h: a TrueType font baked into the game's format (platform/render/baked_font.h).
//
// Each glyph of the character set the font has is rendered by stb_truetype as a signed distance
// field at the em size asked for (kGlyphBakePixels unless told) with kGlyphSdfPaddingEms of field
// round it (the field reaches 0 at kGlyphSdfSpreadEms from the outline), the kerning of every pair
// of those glyphs read once.
// Runs on the build machine (the font tool) and in tests.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/baked_font.h"

namespace hs::render {

// The characters to bake: printable ASCII (every number, name and message the game writes) and
// every other character that `texts` (UTF-8: the content files, the game's sources) hold, sorted.
[[nodiscard]] std::vector<uint32_t> CharacterSetFor(const std::vector<std::string>& texts);

// The font in the format ParseBakedFont reads.
[[nodiscard]] std::vector<uint8_t> SerializeBakedFont(const BakedFont& font);

// The baked font at `emPixels` bake pixels per em (kMinGlyphBakePixels..kMaxGlyphBakePixels), or
// nullopt with the reason in `error`.
[[nodiscard]] std::optional<BakedFont> BakeTrueType(std::span<const unsigned char> ttf,
                                                    const std::vector<uint32_t>& characters, std::string& error,
                                                    float emPixels = kGlyphBakePixels);

}  // namespace hs::render
