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

// The byte the coding predicts at (x, y) from the decoded bytes before it.
uint8_t Predicted(std::span<const uint8_t> f, size_t width, size_t x, size_t y) noexcept {
  const size_t at = y * width + x;
  if (y == 0) return x == 0 ? 0 : f[at - 1];
  if (x == 0) return f[at - width];
  const int guess = f[at - 1] + f[at - width] - f[at - width - 1];
  return static_cast<uint8_t>(std::clamp(guess, 0, 255));
}

constexpr uint32_t kMaxGlyphs = 4096;
constexpr uint32_t kMaxPairs = 1u << 20;
constexpr int kMaxGlyphSide = 512;

}  // namespace

void PredictField(std::span<uint8_t> field, int width) noexcept {
  if (width <= 0) return;
  const auto w = static_cast<size_t>(width);
  // Backwards, so that every prediction still reads the original bytes before it.
  for (size_t at = field.size(); at-- > 0;)
    field[at] = static_cast<uint8_t>(field[at] - Predicted(field, w, at % w, at / w));
}

void UnpredictField(std::span<uint8_t> field, int width) noexcept {
  if (width <= 0) return;
  const auto w = static_cast<size_t>(width);
  for (size_t at = 0; at < field.size(); ++at)
    field[at] = static_cast<uint8_t>(field[at] + Predicted(field, w, at % w, at / w));
}

bool IsBakedFont(std::span<const uint8_t> data) noexcept {
  return data.size() >= sizeof kBakedFontMagic && std::memcmp(data.data(), kBakedFontMagic, sizeof kBakedFontMagic) == 0;
}

std::optional<BakedFont> ParseBakedFont(std::span<const uint8_t> data, std::string& error) {
  if (!IsBakedFont(data)) {
    // An older bake (the same first five bytes) is named as such: the build that wrote it is stale.
    const bool older = data.size() >= sizeof kBakedFontMagic && std::memcmp(data.data(), kBakedFontMagic, 5) == 0;
    error = older ? "a baked font of another version (" +
                        std::string(reinterpret_cast<const char*>(data.data()), sizeof kBakedFontMagic - 1) +
                        "; this program reads HSSDF03): bake it again"
                  : "not a baked font (its first bytes are not HSSDF03)";
    return std::nullopt;
  }
  Reader r(data.subspan(sizeof kBakedFontMagic));
  BakedFont f;
  uint32_t glyphs = 0, pairs = 0;
  if (!r.Get(f.emPixels)) {
    error = "the baked font ends inside its header";
    return std::nullopt;
  }
  // Written as a negated test so that NaN is refused as well.
  if (!(f.emPixels >= kMinGlyphBakePixels && f.emPixels <= kMaxGlyphBakePixels)) {
    error = "the baked font's em size " + std::to_string(f.emPixels) + " is outside " +
            std::to_string(static_cast<int>(kMinGlyphBakePixels)) + ".." +
            std::to_string(static_cast<int>(kMaxGlyphBakePixels)) + " pixels";
    return std::nullopt;
  }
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
    UnpredictField(g.field, g.width);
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
