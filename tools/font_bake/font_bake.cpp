// font_bake.cpp: distance fields and kerning from a TrueType font, with stb_truetype.
#include "tools/font_bake/font_bake.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hs::render {

namespace {

template <class T>
void Put(std::vector<uint8_t>& out, T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}

}  // namespace

// The next code point of UTF-8 text from `i`, or 0 for a byte that starts none (skipped).
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  const int extra = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return 0;
  uint32_t cp = b & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3Fu);
    ++i;
  }
  return cp;
}

std::vector<uint32_t> CharacterSetFor(const std::vector<std::string>& texts) {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (const std::string& t : texts)
    for (size_t i = 0; i < t.size();)
      if (const uint32_t cp = NextCodepoint(t, i); cp >= 0xA0) cps.push_back(cp);
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  return cps;
}

std::vector<uint8_t> SerializeBakedFont(const BakedFont& f) {
  std::vector<uint8_t> out(kBakedFontMagic, kBakedFontMagic + sizeof kBakedFontMagic);
  Put(out, f.emPixels);
  Put(out, f.ascent);
  Put(out, f.descent);
  Put(out, f.lineGap);
  Put(out, static_cast<uint32_t>(f.glyphs.size()));
  Put(out, static_cast<uint32_t>(f.kerning.size()));
  for (const BakedGlyph& g : f.glyphs) {
    Put(out, g.codepoint);
    Put(out, g.advance);
    Put(out, g.x0);
    Put(out, g.y0);
    Put(out, static_cast<uint16_t>(g.width));
    Put(out, static_cast<uint16_t>(g.height));
    const size_t at = out.size();
    out.insert(out.end(), g.field.begin(), g.field.end());
    PredictField(std::span<uint8_t>(out).subspan(at, g.field.size()), g.width);
  }
  for (const KerningPair& k : f.kerning) {
    Put(out, k.left);
    Put(out, k.right);
    Put(out, k.advance);
  }
  return out;
}

std::optional<BakedFont> BakeTrueType(std::span<const unsigned char> ttf, const std::vector<uint32_t>& characters,
                                      std::string& error, float emPixels) {
  if (!(emPixels >= kMinGlyphBakePixels && emPixels <= kMaxGlyphBakePixels)) {
    error = "an em size of " + std::to_string(emPixels) + " pixels is outside " +
            std::to_string(static_cast<int>(kMinGlyphBakePixels)) + ".." +
            std::to_string(static_cast<int>(kMaxGlyphBakePixels));
    return std::nullopt;
  }
  stbtt_fontinfo info{};
  const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
    error = "not a TrueType font";
    return std::nullopt;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, emPixels);
  BakedFont out;
  out.emPixels = emPixels;
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  out.ascent = static_cast<float>(asc) * scale;
  out.descent = static_cast<float>(-desc) * scale;
  out.lineGap = static_cast<float>(gap) * scale;

  const auto onEdge = static_cast<unsigned char>(128);
  const float distScale = 128.0f / (kGlyphSdfSpreadEms * emPixels);
  // Whole pixels, rounded up: never less field round a glyph than the outline and its edge need.
  const int padding = static_cast<int>(std::ceil(kGlyphSdfPaddingEms * emPixels - 1e-3f));
  std::vector<uint32_t> present;
  for (uint32_t cp : characters) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (index == 0 && cp != ' ') continue;  // the font has no such glyph
    present.push_back(cp);
    BakedGlyph g;
    g.codepoint = cp;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, index, padding, onEdge, distScale, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
      g.width = w;
      g.height = h;
      g.x0 = static_cast<float>(xoff);
      g.y0 = static_cast<float>(yoff);
      g.field.assign(sdf, sdf + static_cast<size_t>(w) * h);
      // Steps of kGlyphFieldStep (a twelfth of a bake pixel at 40 per em): finer than any edge
      // the text shader draws can show, even a title at three times the bake size, and the file
      // gzips an eighth smaller. The outline's 128 stays where it is.
      for (uint8_t& v : g.field)
        v = static_cast<uint8_t>(std::min(255 / kGlyphFieldStep * kGlyphFieldStep,
                                          (v + kGlyphFieldStep / 2) / kGlyphFieldStep * kGlyphFieldStep));
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    out.glyphs.push_back(std::move(g));
  }
  std::sort(present.begin(), present.end());
  for (uint32_t left : present)
    for (uint32_t right : present) {
      const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right));
      if (k != 0) out.kerning.push_back({left, right, static_cast<float>(k) * scale});
    }
  return out;
}

}  // namespace hs::render
