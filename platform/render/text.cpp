#include "platform/render/text.h"

#include "platform/render/render_constants.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace hs::render {

Font::Font() = default;
Font::~Font() = default;

// Metrics and kerning stay in bake pixels, and layout scales them by each character's size. Placed
// glyphs hold pointers to the entries cleared and refilled here, so layouts made before a reload
// must not be drawn after it.
bool Font::Load(std::span<const uint8_t> baked, Atlas& atlas, std::string& error) {
  auto font = ParseBakedFont(baked, error);
  if (!font) return false;
  emPixels_ = font->emPixels;
  ascent_ = font->ascent;
  descent_ = font->descent;
  lineGap_ = font->lineGap;
  glyphs_.clear();
  for (const BakedGlyph& b : font->glyphs) {
    Glyph g;
    g.advance = b.advance;
    // A glyph without a picture, such as a space, takes no atlas room: its region stays empty but
    // its advance is kept, so it still moves the pen.
    if (b.width > 0 && b.height > 0) {
      auto region = atlas.Allocate(b.width, b.height);
      if (!region) {
        error = "the glyph atlas is full";
        return false;
      }
      for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
          uint8_t* px = atlas.Pixel(region->x + x, region->y + y);
          // White in the colour channels leaves the tint to the text's colour; the distance field
          // goes in alpha alone.
          px[0] = px[1] = px[2] = 255;
          px[3] = b.field[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
        }
      g.region = *region;
      g.x0 = b.x0;
      g.y0 = b.y0;
    }
    glyphs_[b.codepoint] = g;
  }
  kerning_ = std::move(font->kerning);
  auto q = glyphs_.find('?');
  // A copy, so GlyphFor needs no second lookup on a miss. On a first load of a font without '?',
  // the fallback stays a default glyph: nothing drawn, no advance.
  if (q != glyphs_.end()) fallback_ = q->second;
  loaded_ = true;
  return true;
}

const Glyph& Font::GlyphFor(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it != glyphs_.end() ? it->second : fallback_;
}

// Binary search, which needs the baked pairs sorted by left, then right. The comparison ignores
// the advance, so the 0 in the probe has no effect; a pair not in the table gives 0.
float Font::Kerning(uint32_t left, uint32_t right) const {
  const auto it = std::lower_bound(kerning_.begin(), kerning_.end(), KerningPair{left, right, 0},
                                   [](const KerningPair& a, const KerningPair& b) {
                                     return a.left != b.left ? a.left < b.left : a.right < b.right;
                                   });
  return it != kerning_.end() && it->left == left && it->right == right ? it->advance : 0.0f;
}

// ---- rich text ----------------------------------------------------------------------------------

namespace {

// Needs i < s.size(), and moves i past at least one byte, so the caller's loop always ends. The
// bytes E2 82 AC give 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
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
    // The offending byte is not consumed, so it is decoded by itself next: E2 82 41 reads as
    // U+FFFD followed by 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// Leaves `out` alone on failure, so the caller can go on to try the value as a name. "#ff8000"
// gives 1, 128 / 255 = 0.502 and 0, with alpha 1.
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
    // Dividing by 15 equals doubling the digit: 8 / 15 is the same as 0x88 / 255.
    out = {hex(v[0]) / 15.0f, hex(v[1]) / 15.0f, hex(v[2]) / 15.0f, 1};
    return true;
  }
  auto byte = [&](size_t k) { return static_cast<float>(hex(v[k]) * 16 + hex(v[k + 1])) / 255.0f; };
  out = {byte(0), byte(2), byte(4), v.size() == 8 ? byte(6) : 1.0f};
  return true;
}

// Names match exactly, in lower case only.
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
  TextScratch scratch;
  ParseRichText(text, base, sizePixels, rich, out, scratch);
  return out;
}

void ParseRichText(std::string_view text, Color base, float sizePixels, bool rich, std::vector<RichChar>& out,
                   TextScratch& scratch) {
  out.clear();
  // Each character uses up at least one byte, so the byte count is an upper bound and the pushes
  // below never reallocate.
  out.reserve(text.size());
  std::vector<Color>& colors = scratch.colors;
  std::vector<float>& sizes = scratch.sizes;
  // The bottom entry of each stack is the label's own style. Closing tags never pop it, so back()
  // is valid even with stray closing tags.
  colors.assign(1, base);
  sizes.assign(1, sizePixels);
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      // A '<' with no '>' within 40 bytes is ordinary text and falls through to the decoder.
      if (close != std::string_view::npos && close - i <= 40) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
          Color c;
          std::string_view v = Unquote(tag.substr(6));
          // The tag's alpha is multiplied by the label's, so a label fading out takes its coloured
          // words with it.
          if (ParseHexColor(v, c) || NamedColor(v, c)) colors.push_back({c.r, c.g, c.b, c.a * base.a});
          else colors.push_back(colors.back());
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0) {
          // The tag is at most 40 bytes long, so its value fits a small buffer for strtof.
          const std::string_view v = Unquote(tag.substr(5));
          char number[48] = {};
          v.copy(number, sizeof number - 1);
          const bool percent = !v.empty() && v.back() == '%';
          float n = std::strtof(number, nullptr);
          // Written as !(n > 0) so that NaN is caught along with zero, negative and unreadable
          // numbers. A bad percentage means the label's size, any other bad value the current
          // size.
          if (!(n > 0)) n = percent ? 100 : sizes.back();
          // Percentages are of the label's size, not of the enclosing tag's: at 40 pixels,
          // <size=50%> gives 20, and another one nested inside it gives 20 again.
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
}

// ---- layout -------------------------------------------------------------------------------------

namespace {

// Distance from this character's pen position to the next one's, in screen pixels. `next` is null
// at a line's end or where kerning is left out. With 40 bake pixels per em, an advance of 20 at
// size 20 comes to 10.
float Advance(const Font& font, const RichChar& c, const RichChar* next) {
  const float scale = c.size / font.emPixels();
  float a = font.GlyphFor(c.codepoint).advance;
  if (next) a += font.Kerning(c.codepoint, next->codepoint);
  return a * scale;
}

}  // namespace

TextLayout LayoutText(const Font& font, const std::vector<RichChar>& chars, float rectWidth, float rectHeight,
                      TextAlignment alignment, bool wrap) {
  TextLayout out;
  TextScratch scratch;
  LayoutText(font, chars, rectWidth, rectHeight, alignment, wrap, out, scratch);
  return out;
}

void LayoutText(const Font& font, const std::vector<RichChar>& chars, float rectWidth, float rectHeight,
                TextAlignment alignment, bool wrap, TextLayout& out, TextScratch& scratch) {
  out.glyphs.clear();
  out.width = out.height = 0;
  out.lines = 0;
  if (!font.loaded()) return;
  using Line = TextLine;
  std::vector<Line>& lines = scratch.lines;
  lines.clear();
  Line line;
  size_t lastSpace = static_cast<size_t>(-1);
  // Closes the current line at `end` and opens the next at `nextBegin`; the character skipped
  // between them is the break itself. lastSpace is reset because the old one lies in the finished
  // line.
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
    // An empty line has no characters to take its height from, so it borrows the size of the next
    // character, or of the last one when the text ends there. Empty text gives one line of height
    // 0.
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
    // With 10-pixel characters in a 100-pixel rectangle, "aaaaaa bbbbbb" overflows at the fourth b
    // (100 + 10 > 100.5): the line breaks at the space and the three b's already passed restart
    // the pen at 30. A word with no space before it on its line is not split. Spaces never trigger
    // a break.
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
  // The last line has no break after it. Text ending in '\n' therefore gets a final empty line.
  finish(chars.size(), chars.size());

  // Line height per unit of em size. With ascent 30, descent 8, gap 2 and 40 bake pixels per em it
  // is 1, so a line of size 20 is 20 high and its baseline lies 20 * (1 + 30) / 40 = 15.5 below
  // its top.
  const float lineFactor = (font.ascent() + font.descent() + font.lineGap()) / font.emPixels();
  float blockHeight = 0;
  for (const Line& l : lines) blockHeight += l.size * lineFactor;
  float blockWidth = 0;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);

  // Relies on the alignment values running row by row: 5 is column 2, row 1, the middle right.
  const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;  // 0 top, 1 middle, 2 bottom
  // A block taller than the rectangle gets a negative start when centred, spilling equally above
  // and below.
  float y = row == 0 ? 0 : (row == 1 ? (rectHeight - blockHeight) * 0.5f : rectHeight - blockHeight);
  for (const Line& l : lines) {
    const float lineHeight = l.size * lineFactor;
    // The baseline sits an ascent below the line's top, with half the gap above.
    const float baseline = y + l.size * (font.lineGap() * 0.5f + font.ascent()) / font.emPixels();
    float x = col == 0 ? 0 : (col == 1 ? (rectWidth - l.width) * 0.5f : rectWidth - l.width);
    for (size_t k = l.begin; k < l.end; ++k) {
      const RichChar& c = chars[k];
      const Glyph& g = font.GlyphFor(c.codepoint);
      const float scale = c.size / font.emPixels();
      // Stores the glyph's address, so the font must outlive the layout.
      if (g.region.w > 0) out.glyphs.push_back({&g, x + g.x0 * scale, baseline + g.y0 * scale, scale, c.color});
      x += Advance(font, c, k + 1 < l.end ? &chars[k + 1] : nullptr);
    }
    y += lineHeight;
  }
  out.width = blockWidth;
  out.height = blockHeight;
  out.lines = static_cast<int>(lines.size());
}

void FitText(const Font& font, const TextRequest& r, TextLayout& out, std::vector<RichChar>& chars,
             TextScratch& scratch) {
  ParseRichText(r.text, r.color, r.sizePixels, r.rich, chars, scratch);
  LayoutText(font, chars, r.width, r.height, r.alignment, true, out, scratch);
  for (int step = 0; step < kShrinkSteps && r.height > 0 && out.height > r.height * kSpillTolerance; ++step) {
    // Scaling the parsed characters keeps the proportions set by size tags and saves parsing
    // again. Smaller characters may also wrap into fewer lines, so each step lays out afresh. A
    // height of 0 or less turns shrinking off.
    for (RichChar& c : chars) c.size *= kShrinkStep;
    LayoutText(font, chars, r.width, r.height, r.alignment, true, out, scratch);
  }
}

TextLayout FitText(const Font& font, const TextRequest& request) {
  TextLayout out;
  std::vector<RichChar> chars;
  TextScratch scratch;
  FitText(font, request, out, chars, scratch);
  return out;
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
  // Gathered into an array so that only field values are hashed, not padding bytes or the text's
  // address.
  const float numbers[] = {r.color.r, r.color.g, r.color.b, r.color.a, r.sizePixels, r.width, r.height};
  mix(numbers, sizeof numbers);
  const unsigned char flags[] = {static_cast<unsigned char>(r.alignment), static_cast<unsigned char>(r.rich)};
  mix(flags, sizeof flags);
  return h;
}

// Settles what the hash cannot: equal hashes do not prove equal requests.
bool SameRequest(const TextRequest& a, const TextRequest& b) noexcept {
  return a.text == b.text && a.color == b.color && a.sizePixels == b.sizePixels && a.width == b.width &&
         a.height == b.height && a.alignment == b.alignment && a.rich == b.rich;
}

}  // namespace

TextLayoutCache::TextLayoutCache()
    : index_(kEntryRoom * 2, kNoEntry), glyphs_(kGlyphRoom), text_(kTextRoom) {
  entries_.reserve(kEntryRoom);
  layout_.glyphs.reserve(kLongestText);
  chars_.reserve(kLongestText);
  scratch_.lines.reserve(64);
  scratch_.colors.reserve(16);
  scratch_.sizes.reserve(16);
}

uint32_t TextLayoutCache::Find(uint64_t hash, const TextRequest& request) const noexcept {
  const size_t mask = index_.size() - 1;
  for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
    const uint32_t e = index_[i];
    if (e == kNoEntry) return kNoEntry;
    if (entries_[e].hash == hash && SameRequest(entries_[e].request, request)) return e;
  }
}

CachedLayout TextLayoutCache::ViewOf(const Entry& e) const noexcept {
  return {{glyphs_.data() + e.glyphBegin, e.glyphCount}, e.width, e.height, e.lines};
}

CachedLayout TextLayoutCache::Layout(const Font& font, const TextRequest& request) {
  const uint64_t hash = HashOf(request);
  uint32_t e = Find(hash, request);
  if (e == kNoEntry) {
    Add(request, hash);
    e = static_cast<uint32_t>(entries_.size() - 1);
    Entry& added = entries_[e];
    FitText(font, added.request, layout_, chars_, scratch_);
    ++made_;
    MakeRoom(layout_.glyphs.size(), 0);
    Entry& placed = entries_[e];  // MakeRoom may have moved it within the buffers
    placed.glyphBegin = glyphEnd_;
    placed.glyphCount = layout_.glyphs.size();
    std::copy(layout_.glyphs.begin(), layout_.glyphs.end(), glyphs_.begin() + static_cast<std::ptrdiff_t>(glyphEnd_));
    glyphEnd_ += layout_.glyphs.size();
    placed.width = layout_.width;
    placed.height = layout_.height;
    placed.lines = layout_.lines;
  }
  entries_[e].frame = frame_;
  return ViewOf(entries_[e]);
}

// A new entry at the end, its text copied into the text buffer (its glyphs come after its layout).
void TextLayoutCache::Add(const TextRequest& request, uint64_t hash) {
  MakeRoom(0, request.text.size());
  if ((entries_.size() + 1) * 2 > index_.size()) {
    index_.assign(index_.size() * 2, kNoEntry);
    Reindex();
  }
  Entry e;
  e.hash = hash;
  e.request = request;
  e.textBegin = textEnd_;
  std::copy(request.text.begin(), request.text.end(), text_.begin() + static_cast<std::ptrdiff_t>(textEnd_));
  textEnd_ += request.text.size();
  e.request.text = std::string_view(text_.data() + e.textBegin, request.text.size());
  e.glyphBegin = glyphEnd_;
  entries_.push_back(e);
  const size_t mask = index_.size() - 1;
  size_t i = static_cast<size_t>(hash) & mask;
  while (index_[i] != kNoEntry) i = (i + 1) & mask;
  index_[i] = static_cast<uint32_t>(entries_.size() - 1);
}

void TextLayoutCache::MakeRoom(size_t glyphs, size_t bytes) {
  if (glyphEnd_ + glyphs <= glyphs_.size() && textEnd_ + bytes <= text_.size()) return;
  // Packed to the front in buffer order, which is the entries' order: each moves down or stays.
  size_t g = 0, t = 0;
  for (Entry& e : entries_) {
    const size_t n = e.request.text.size();
    if (g != e.glyphBegin) std::copy_n(glyphs_.begin() + static_cast<std::ptrdiff_t>(e.glyphBegin), e.glyphCount,
                                       glyphs_.begin() + static_cast<std::ptrdiff_t>(g));
    if (t != e.textBegin) std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(e.textBegin), n,
                                      text_.begin() + static_cast<std::ptrdiff_t>(t));
    e.glyphBegin = g;
    e.textBegin = t;
    g += e.glyphCount;
    t += n;
  }
  glyphEnd_ = g;
  textEnd_ = t;
  if (glyphEnd_ + glyphs > glyphs_.size()) glyphs_.resize(std::max(glyphs_.size() * 2, glyphEnd_ + glyphs));
  if (textEnd_ + bytes > text_.size()) text_.resize(std::max(text_.size() * 2, textEnd_ + bytes));
  for (Entry& e : entries_) e.request.text = std::string_view(text_.data() + e.textBegin, e.request.text.size());
}

void TextLayoutCache::Reindex() {
  std::fill(index_.begin(), index_.end(), kNoEntry);
  const size_t mask = index_.size() - 1;
  for (uint32_t e = 0; e < entries_.size(); ++e) {
    size_t i = static_cast<size_t>(entries_[e].hash) & mask;
    while (index_[i] != kNoEntry) i = (i + 1) & mask;
    index_[i] = e;
  }
}

void TextLayoutCache::EndFrame() {
  const size_t before = entries_.size();
  std::erase_if(entries_, [this](const Entry& e) { return e.frame != frame_; });  // keeps the order
  if (entries_.size() != before) Reindex();
  if (entries_.empty()) glyphEnd_ = textEnd_ = 0;
  ++frame_;
}

// Tags are measured as literal characters, and trailing spaces count, unlike in LayoutText.
float MeasureLine(const Font& font, std::string_view text, float sizePixels) {
  const auto chars = ParseRichText(text, Color::White(), sizePixels, false);
  float w = 0;
  for (size_t k = 0; k < chars.size(); ++k) w += Advance(font, chars[k], k + 1 < chars.size() ? &chars[k + 1] : nullptr);
  return w;
}

}  // namespace hs::render
