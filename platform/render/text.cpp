#include "platform/render/text.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace hs::render {

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1;  // font units to bake pixels
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

namespace {

// The character set the game's texts use: ASCII, Latin-1 and a few marks.
std::vector<uint32_t> CharacterSet() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
  for (uint32_t c = 0xA1; c <= 0xFF; ++c) cps.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x2192u, 0x2605u,
                     0x2665u, 0x25B6u, 0xFFFDu})
    cps.push_back(c);
  return cps;
}

}  // namespace

bool Font::Load(std::vector<unsigned char> ttf, Atlas& atlas) {
  impl_->data = std::move(ttf);
  if (impl_->data.empty()) return false;
  const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) return false;
  impl_->scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBakePixels);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * impl_->scale;
  descent_ = static_cast<float>(-desc) * impl_->scale;
  lineGap_ = static_cast<float>(gap) * impl_->scale;

  const auto onEdge = static_cast<unsigned char>(128);
  const float distScale = 128.0f / kSdfPadding;
  for (uint32_t cp : CharacterSet()) {
    const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    if (index == 0 && cp != ' ') continue;
    Glyph g;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * impl_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&impl_->info, impl_->scale, index, kSdfPadding, onEdge, distScale, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
      auto region = atlas.Allocate(w, h);
      if (!region) {
        stbtt_FreeSDF(sdf, nullptr);
        return false;
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* px = atlas.Pixel(region->x + x, region->y + y);
          px[0] = px[1] = px[2] = 255;
          px[3] = sdf[y * w + x];
        }
      g.region = *region;
      g.x0 = static_cast<float>(xoff);
      g.y0 = static_cast<float>(yoff);
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    glyphs_[cp] = g;
  }
  auto q = glyphs_.find('?');
  if (q != glyphs_.end()) fallback_ = q->second;
  loaded_ = true;
  return true;
}

const Glyph& Font::GlyphFor(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it != glyphs_.end() ? it->second : fallback_;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  if (!loaded_) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         impl_->scale;
}

// ---- rich text ----------------------------------------------------------------------------------

namespace {

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

bool ParseHexColor(std::string_view v, Color& out) {
  if (v.empty() || v[0] != '#') return false;
  v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8 && v.size() != 3) return false;
  auto hex = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  for (char ch : v)
    if (hex(ch) < 0) return false;
  if (v.size() == 3) {
    out = {hex(v[0]) / 15.0f, hex(v[1]) / 15.0f, hex(v[2]) / 15.0f, 1};
    return true;
  }
  auto byte = [&](size_t k) { return static_cast<float>(hex(v[k]) * 16 + hex(v[k + 1])) / 255.0f; };
  out = {byte(0), byte(2), byte(4), v.size() == 8 ? byte(6) : 1.0f};
  return true;
}

bool NamedColor(std::string_view name, Color& out) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named kNames[] = {
      {"red", {1, 0, 0}},       {"green", {0, 0.5f, 0}},     {"blue", {0, 0, 1}},        {"white", {1, 1, 1}},
      {"black", {0, 0, 0}},     {"yellow", {1, 0.92f, 0.016f}}, {"orange", {1, 0.65f, 0}}, {"cyan", {0, 1, 1}},
      {"magenta", {1, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}}, {"lime", {0, 1, 0}},
      {"purple", {0.5f, 0, 0.5f}}, {"brown", {0.65f, 0.16f, 0.16f}},
  };
  for (const Named& n : kNames)
    if (n.name == name) {
      out = n.color;
      return true;
    }
  return false;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

std::vector<RichChar> ParseRichText(std::string_view text, Color base, float sizePixels, bool rich) {
  std::vector<RichChar> out;
  out.reserve(text.size());
  std::vector<Color> colors{base};
  std::vector<float> sizes{sizePixels};
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos && close - i <= 40) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
          Color c;
          std::string_view v = Unquote(tag.substr(6));
          if (ParseHexColor(v, c) || NamedColor(v, c)) colors.push_back({c.r, c.g, c.b, c.a * base.a});
          else colors.push_back(colors.back());
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0) {
          std::string v(Unquote(tag.substr(5)));
          const bool percent = !v.empty() && v.back() == '%';
          float n = std::strtof(v.c_str(), nullptr);
          if (!(n > 0)) n = percent ? 100 : sizes.back();
          sizes.push_back(percent ? sizePixels * n / 100 : n * (sizePixels / std::max(sizes.front(), 1e-3f)));
        } else if (tag == "/size") {
          if (sizes.size() > 1) sizes.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "u" || tag == "/u") {
          // One weight ships; emphasis reads through colour and size in this game's texts.
        } else {
          // Another engine's tag (<sprite=...>, <material=...>): drop it rather than show it.
          known = !tag.empty() && (std::isalpha(static_cast<unsigned char>(tag[0])) || tag[0] == '/');
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    const uint32_t cp = DecodeUtf8(text, i);
    out.push_back({cp, colors.back(), sizes.back()});
  }
  return out;
}

// ---- layout -------------------------------------------------------------------------------------

namespace {

struct Line {
  size_t begin = 0, end = 0;  // characters [begin, end), without the break
  float width = 0;
  float size = 0;             // the largest em size on the line
};

float Advance(const Font& font, const RichChar& c, const RichChar* next) {
  const float scale = c.size / Font::kBakePixels;
  float a = font.GlyphFor(c.codepoint).advance;
  if (next) a += font.Kerning(c.codepoint, next->codepoint);
  return a * scale;
}

}  // namespace

TextLayout LayoutText(const Font& font, const std::vector<RichChar>& chars, float rectWidth, float rectHeight,
                      TextAlignment alignment, bool wrap) {
  TextLayout out;
  if (!font.loaded()) return out;
  std::vector<Line> lines;
  Line line;
  size_t lastSpace = static_cast<size_t>(-1);
  auto finish = [&](size_t end, size_t nextBegin) {
    line.end = end;
    float w = 0;
    float size = 0;
    for (size_t k = line.begin; k < line.end; ++k) {
      w += Advance(font, chars[k], k + 1 < line.end ? &chars[k + 1] : nullptr);
      size = std::max(size, chars[k].size);
    }
    // Trailing spaces take no room when the line is aligned.
    for (size_t k = line.end; k > line.begin && chars[k - 1].codepoint == ' '; --k)
      w -= Advance(font, chars[k - 1], nullptr);
    line.width = std::max(w, 0.0f);
    line.size = size > 0 ? size : (nextBegin < chars.size() ? chars[nextBegin].size : (chars.empty() ? 0 : chars.back().size));
    lines.push_back(line);
    line = Line{};
    line.begin = nextBegin;
    lastSpace = static_cast<size_t>(-1);
  };
  float pen = 0;
  for (size_t k = 0; k < chars.size(); ++k) {
    const RichChar& c = chars[k];
    if (c.codepoint == '\n') {
      finish(k, k + 1);
      pen = 0;
      continue;
    }
    const float adv = Advance(font, c, nullptr);
    if (wrap && rectWidth > 0 && c.codepoint != ' ' && pen + adv > rectWidth + 0.5f && lastSpace != static_cast<size_t>(-1)) {
      const size_t breakAt = lastSpace;
      finish(breakAt, breakAt + 1);
      // The carried-over word starts the new line.
      pen = 0;
      for (size_t j = line.begin; j < k; ++j) pen += Advance(font, chars[j], nullptr);
    }
    if (c.codepoint == ' ') lastSpace = k;
    pen += adv;
  }
  finish(chars.size(), chars.size());

  const float lineFactor = (font.ascent() + font.descent() + font.lineGap()) / Font::kBakePixels;
  float blockHeight = 0;
  for (const Line& l : lines) blockHeight += l.size * lineFactor;
  float blockWidth = 0;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);

  const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;  // 0 top, 1 middle, 2 bottom
  float y = row == 0 ? 0 : (row == 1 ? (rectHeight - blockHeight) * 0.5f : rectHeight - blockHeight);
  for (const Line& l : lines) {
    const float lineHeight = l.size * lineFactor;
    // The baseline sits an ascent below the line's top, with half the gap above.
    const float baseline = y + l.size * (font.lineGap() * 0.5f + font.ascent()) / Font::kBakePixels;
    float x = col == 0 ? 0 : (col == 1 ? (rectWidth - l.width) * 0.5f : rectWidth - l.width);
    for (size_t k = l.begin; k < l.end; ++k) {
      const RichChar& c = chars[k];
      const Glyph& g = font.GlyphFor(c.codepoint);
      const float scale = c.size / Font::kBakePixels;
      if (g.region.w > 0) out.glyphs.push_back({&g, x + g.x0 * scale, baseline + g.y0 * scale, scale, c.color});
      x += Advance(font, c, k + 1 < l.end ? &chars[k + 1] : nullptr);
    }
    y += lineHeight;
  }
  out.width = blockWidth;
  out.height = blockHeight;
  out.lines = static_cast<int>(lines.size());
  return out;
}

TextLayout FitText(const Font& font, const TextRequest& r) {
  std::vector<RichChar> chars = ParseRichText(r.text, r.color, r.sizePixels, r.rich);
  TextLayout layout = LayoutText(font, chars, r.width, r.height, r.alignment, true);
  for (int step = 0; step < 6 && r.height > 0 && layout.height > r.height * 1.05f; ++step) {
    for (RichChar& c : chars) c.size *= 0.88f;
    layout = LayoutText(font, chars, r.width, r.height, r.alignment, true);
  }
  return layout;
}

namespace {

// FNV-1a over the request's text and the bits of its other fields.
uint64_t HashOf(const TextRequest& r) noexcept {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(r.text.data(), r.text.size());
  const float numbers[] = {r.color.r, r.color.g, r.color.b, r.color.a, r.sizePixels, r.width, r.height};
  mix(numbers, sizeof numbers);
  const unsigned char flags[] = {static_cast<unsigned char>(r.alignment), static_cast<unsigned char>(r.rich)};
  mix(flags, sizeof flags);
  return h;
}

bool SameRequest(const TextRequest& a, const TextRequest& b) noexcept {
  return a.text == b.text && a.color == b.color && a.sizePixels == b.sizePixels && a.width == b.width &&
         a.height == b.height && a.alignment == b.alignment && a.rich == b.rich;
}

}  // namespace

const TextLayout& TextLayoutCache::Layout(const Font& font, const TextRequest& request) {
  Entry& e = entries_[HashOf(request)];
  if (e.frame == 0 || !SameRequest(e.request, request)) {
    // New, or another request with the same hash: laid out (again) for this one.
    e.text.assign(request.text);
    e.request = request;
    e.request.text = e.text;
    e.layout = FitText(font, e.request);
    ++made_;
  }
  e.frame = frame_;
  return e.layout;
}

void TextLayoutCache::EndFrame() {
  std::erase_if(entries_, [this](const auto& item) { return item.second.frame != frame_; });
  ++frame_;
}

float MeasureLine(const Font& font, std::string_view text, float sizePixels) {
  const auto chars = ParseRichText(text, Color::White(), sizePixels, false);
  float w = 0;
  for (size_t k = 0; k < chars.size(); ++k) w += Advance(font, chars[k], k + 1 < chars.size() ? &chars[k + 1] : nullptr);
  return w;
}

}  // namespace hs::render
