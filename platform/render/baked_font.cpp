// baked_font.cpp: writing and reading the baked font format.
#include "platform/render/baked_font.h"

#include <algorithm>
#include <cstring>

namespace hs::render {

namespace {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> d) : d_(d) {}
  template <class T>
  bool Get(T& v) {
    if (d_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&v, d_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool Bytes(size_t n, std::vector<uint8_t>& out) {
    if (d_.size() - at_ < n) return false;
    out.assign(d_.begin() + static_cast<std::ptrdiff_t>(at_), d_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  [[nodiscard]] size_t left() const noexcept { return d_.size() - at_; }

 private:
  std::span<const uint8_t> d_;
  size_t at_ = 0;
};

constexpr uint32_t kMaxGlyphs = 4096;
constexpr uint32_t kMaxPairs = 1u << 20;
constexpr int kMaxGlyphSide = 512;

}  // namespace

bool IsBakedFont(std::span<const uint8_t> data) noexcept {
  return data.size() >= sizeof kBakedFontMagic && std::memcmp(data.data(), kBakedFontMagic, sizeof kBakedFontMagic) == 0;
}

std::optional<BakedFont> ParseBakedFont(std::span<const uint8_t> data, std::string& error) {
  if (!IsBakedFont(data)) {
    error = "not a baked font (its first bytes are not HSSDF01)";
    return std::nullopt;
  }
  Reader r(data.subspan(sizeof kBakedFontMagic));
  BakedFont f;
  uint32_t glyphs = 0, pairs = 0;
  if (!r.Get(f.ascent) || !r.Get(f.descent) || !r.Get(f.lineGap) || !r.Get(glyphs) || !r.Get(pairs)) {
    error = "the baked font ends inside its header";
    return std::nullopt;
  }
  if (glyphs > kMaxGlyphs || pairs > kMaxPairs) {
    error = "the baked font claims " + std::to_string(glyphs) + " glyphs and " + std::to_string(pairs) +
            " kerning pairs, more than a font of the game can have";
    return std::nullopt;
  }
  f.glyphs.resize(glyphs);
  for (BakedGlyph& g : f.glyphs) {
    uint16_t w = 0, h = 0;
    if (!r.Get(g.codepoint) || !r.Get(g.advance) || !r.Get(g.x0) || !r.Get(g.y0) || !r.Get(w) || !r.Get(h)) {
      error = "the baked font ends inside a glyph";
      return std::nullopt;
    }
    if (w > kMaxGlyphSide || h > kMaxGlyphSide) {
      error = "a glyph of the baked font is larger than " + std::to_string(kMaxGlyphSide) + " pixels";
      return std::nullopt;
    }
    g.width = w;
    g.height = h;
    if (!r.Bytes(static_cast<size_t>(w) * h, g.field)) {
      error = "the baked font ends inside a glyph's field";
      return std::nullopt;
    }
  }
  if (r.left() != static_cast<size_t>(pairs) * 12) {
    error = "the baked font's kerning table is not the length its header gives";
    return std::nullopt;
  }
  f.kerning.resize(pairs);
  for (KerningPair& k : f.kerning) (void)(r.Get(k.left) && r.Get(k.right) && r.Get(k.advance));
  if (!std::is_sorted(f.kerning.begin(), f.kerning.end(), [](const KerningPair& a, const KerningPair& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
      })) {
    error = "the baked font's kerning pairs are not in order";
    return std::nullopt;
  }
  return f;
}

}  // namespace hs::render
