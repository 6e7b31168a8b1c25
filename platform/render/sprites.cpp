#include "platform/render/sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/math/math.h"

namespace hs::render {

namespace {

// Both the side of each icon's cell and the scale from pixels to icon units. Fill and Glow divide
// by this constant, not by the region's size, so a region of another size would crop the drawing
// or leave a margin.
constexpr int kIconSize = 96;

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
float Len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }

struct Rgb {
  float r, g, b;
};

// Signed distances in icon units (the icon spans -1..1 both ways, y down); negative inside.
float Circle(P p, P c, float r) { return Len(p - c) - r; }
float Box(P p, P c, P half, float round) {
  const float dx = std::fabs(p.x - c.x) - half.x + round;
  const float dy = std::fabs(p.y - c.y) - half.y + round;
  const float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - round;
}
// A stroke with round ends: p is projected onto a-b, clamped to the ends, and measured from there.
// a and b must differ, because their squared distance is the divisor.
float Segment(P p, P a, P b, float r) {
  const P pa = p - a, ba = b - a;
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}
// A convex or simple polygon: distance to its edges, negative inside (even-odd rule).
float Polygon(P p, const std::vector<P>& v) {
  // An empty list skips the loop and returns this large value, so the shape covers nothing.
  float d = 1e9f;
  bool inside = false;
  // j trails i by one and starts at the last point, so the first edge handled is the one that
  // closes the outline.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const P e = v[j] - v[i], w = p - v[i];
    const float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
    d = std::min(d, Len({w.x - e.x * h, w.y - e.y * h}));
    // Counts the edges crossed by a ray going right from p. The strict comparison on both ends
    // counts a shared corner once and skips horizontal edges, which also keeps the division by the
    // height difference from being by zero.
    if (((v[i].y > p.y) != (v[j].y > p.y)) && (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

// Draws into one atlas cell. Later calls cover earlier ones, so the painters work from back to
// front. It refers to the atlas without owning it, so the atlas must outlive it.
class Painter {
 public:
  Painter(Atlas& atlas, const AtlasRegion& r) : atlas_(atlas), r_(r) {}

  // Lays `color` over every pixel that `shape` covers, by `alpha`.
  void Fill(const std::function<float(P)>& shape, Rgb color, float alpha = 1) {
    // One pixel in icon units: 2 / 96, about 0.021.
    const float px = 2.0f / kIconSize;
    for (int y = 0; y < r_.h; ++y)
      for (int x = 0; x < r_.w; ++x) {
        // Samples at pixel centres, so column 0 is at about -0.99 and column 95 at about 0.99.
        const P p{(x + 0.5f) * px - 1, (y + 0.5f) * px - 1};
        // Turns distance into a one-pixel soft edge: half a pixel inside gives 1, on the outline
        // 0.5, half a pixel outside 0. A shape must therefore return real distances near its
        // outline, not just a sign.
        const float cover = std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f) * alpha;
        if (cover <= 0) continue;
        uint8_t* d = atlas_.Pixel(r_.x + x, r_.y + y);
        const float da = d[3] / 255.0f;
        // Source-over blending with colour stored unmultiplied by alpha, hence the division by oa
        // in mix. White at cover 0.5 on an empty pixel gives colour 0.5 / 0.5 = 1 and alpha 128,
        // so soft edges don't darken.
        const float oa = cover + da * (1 - cover);
        auto mix = [&](uint8_t dst, float src) {
          const float v = (src * cover + dst / 255.0f * da * (1 - cover)) / std::max(oa, 1e-4f);
          return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
        };
        d[0] = mix(d[0], color.r);
        d[1] = mix(d[1], color.g);
        d[2] = mix(d[2], color.b);
        d[3] = static_cast<uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255 + 0.5f);
      }
  }
  // A radial fill that fades out from the centre.
  void Glow(Rgb color) {
    // Overwrites the cell instead of blending. The colour is written even where alpha is 0, so
    // filtering near the rim doesn't pull in another colour.
    for (int y = 0; y < r_.h; ++y)
      for (int x = 0; x < r_.w; ++x) {
        const float u = (x + 0.5f) / kIconSize * 2 - 1, v = (y + 0.5f) / kIconSize * 2 - 1;
        const float k = std::clamp(1 - std::sqrt(u * u + v * v), 0.0f, 1.0f);
        uint8_t* d = atlas_.Pixel(r_.x + x, r_.y + y);
        d[0] = static_cast<uint8_t>(color.r * 255);
        d[1] = static_cast<uint8_t>(color.g * 255);
        d[2] = static_cast<uint8_t>(color.b * 255);
        // Squaring makes the falloff steeper: halfway out k is 0.5 and alpha is 63, not 127.
        d[3] = static_cast<uint8_t>(k * k * 255);
      }
  }

 private:
  Atlas& atlas_;
  AtlasRegion r_;
};

const Rgb kWhite{1, 1, 1}, kLight{0.86f, 0.86f, 0.86f}, kShade{0.66f, 0.66f, 0.66f}, kDark{0.12f, 0.12f, 0.14f};

void PaintCoin(Painter& p) {
  p.Fill([](P q) { return Circle(q, {0, 0.04f}, 0.92f); }, kShade);  // the edge seen below the face
  p.Fill([](P q) { return Circle(q, {0, 0}, 0.9f); }, kWhite);
  // Taking the absolute distance turns a disc into a band around its outline, here from radius
  // 0.62 to 0.74. Other painters use the same trick for rings and seams.
  p.Fill([](P q) { return std::fabs(Circle(q, {0, 0}, 0.68f)) - 0.06f; }, kShade);
  // An embossed star in the middle.
  std::vector<P> star;
  for (int i = 0; i < 10; ++i) {
    // With y down, -pi/2 points straight up. Each step is 36 degrees, and odd steps take the inner
    // radius.
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 ? 0.22f : 0.5f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  p.Fill([&](P q) { return Polygon(q, star); }, kLight);
  p.Fill([](P q) { return Circle(q, {-0.35f, -0.45f}, 0.12f); }, kWhite, 0.8f);
}

void PaintDial(Painter& p) {
  p.Fill([](P q) { return Circle(q, {0, 0}, 0.96f); }, kDark);
  p.Fill([](P q) { return Circle(q, {0, 0}, 0.86f); }, kWhite);
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6;
    // Ticks are 30 degrees apart, and every third one, at the quarter positions, is longer and
    // thicker.
    const float inner = i % 3 == 0 ? 0.56f : 0.66f;
    const P a0{inner * std::cos(a), inner * std::sin(a)}, a1{0.76f * std::cos(a), 0.76f * std::sin(a)};
    p.Fill([&](P q) { return Segment(q, a0, a1, i % 3 == 0 ? 0.05f : 0.03f); }, kDark);
  }
  // The box reaches up to y = -1.08, so the cell's edge cuts off its top.
  p.Fill([](P q) { return Box(q, {0, -0.98f}, {0.16f, 0.1f}, 0.04f); }, kDark);  // the stopwatch's button
  p.Fill([](P q) { return Circle(q, {0, 0}, 0.08f); }, kDark);
}

void PaintBall(Painter& p) {
  const Rgb orange{0.95f, 0.48f, 0.12f};
  p.Fill([](P q) { return Circle(q, {0, 0}, 0.92f); }, orange);
  p.Fill([](P q) { return Circle(q, {0.25f, 0.3f}, 0.75f); }, {0.8f, 0.35f, 0.08f}, 0.35f);
  // The minimum joins the four seams. The side arcs belong to circles centred outside the ball and
  // cross the middle line at x = -0.3 and 0.3; the final maximum trims everything to radius 0.9,
  // just inside the ball's edge.
  auto seam = [](P q) {
    float d = std::fabs(q.x) - 0.035f;
    d = std::min(d, std::fabs(q.y) - 0.035f);
    d = std::min(d, std::fabs(Circle(q, {-1.25f, 0}, 0.95f)) - 0.035f);
    d = std::min(d, std::fabs(Circle(q, {1.25f, 0}, 0.95f)) - 0.035f);
    return std::max(d, Circle(q, {0, 0}, 0.9f));
  };
  p.Fill(seam, kDark);
}

void PaintFire(Painter& p) {
  // `s` scales the flame and `dy` moves it down. The three calls keep their bases close together,
  // at y = 0.9, 0.815 and 0.74, while the tips drop from -0.9 to -0.445 and 0.02, which nests the
  // colours.
  auto flame = [](P q, float s, float dy) {
    // A drop shape: a circle below, a point on top.
    const P c{0, 0.3f * s + dy};
    const float body = Circle(q, c, 0.55f * s);
    const float tip = Polygon(q, {{-0.5f * s, 0.2f * s + dy}, {0.05f * s, -0.95f * s + dy}, {0.5f * s, 0.2f * s + dy}});
    return std::min(body, tip);
  };
  p.Fill([&](P q) { return flame(q, 1.0f, 0.05f); }, {0.92f, 0.25f, 0.08f});
  p.Fill([&](P q) { return flame(q, 0.7f, 0.22f); }, {1.0f, 0.62f, 0.1f});
  p.Fill([&](P q) { return flame(q, 0.4f, 0.4f); }, {1.0f, 0.92f, 0.45f});
}

void PaintBomb(Painter& p) {
  p.Fill([](P q) { return Circle(q, {-0.08f, 0.14f}, 0.72f); }, {0.18f, 0.18f, 0.22f});
  p.Fill([](P q) { return Circle(q, {-0.32f, -0.12f}, 0.2f); }, {0.45f, 0.45f, 0.52f}, 0.8f);
  p.Fill([](P q) { return Box(q, {0.38f, -0.5f}, {0.16f, 0.12f}, 0.03f); }, {0.35f, 0.35f, 0.4f});
  p.Fill([](P q) { return Segment(q, {0.45f, -0.6f}, {0.7f, -0.82f}, 0.045f); }, {0.75f, 0.6f, 0.4f});
  p.Fill([](P q) { return Circle(q, {0.76f, -0.86f}, 0.14f); }, {1.0f, 0.8f, 0.2f});
  p.Fill([](P q) { return Circle(q, {0.76f, -0.86f}, 0.07f); }, kWhite);
}

void PaintHeart(Painter& p) {
  auto heart = [](P q) {
    const float a = Circle(q, {-0.38f, -0.22f}, 0.44f);
    const float b = Circle(q, {0.38f, -0.22f}, 0.44f);
    // The fourth point, at y = -0.3, lies where the two circles overlap, so the polygon joins them
    // without a gap and without filling the notch above.
    const float c = Polygon(q, {{-0.8f, -0.05f}, {0, 0.85f}, {0.8f, -0.05f}, {0, -0.3f}});
    return std::min(std::min(a, b), c);
  };
  p.Fill(heart, {0.9f, 0.18f, 0.22f});
  p.Fill([](P q) { return Circle(q, {-0.42f, -0.3f}, 0.14f); }, kWhite, 0.6f);
}

std::vector<P> StarPoints(float outer, float inner) {
  std::vector<P> star;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 ? inner : outer;
    // A five-pointed star reaches less far down than up, so it is moved down: with outer radius
    // 0.95 it spans about -0.89 to 0.83.
    star.push_back({r * std::cos(a), r * std::sin(a) + 0.06f});
  }
  return star;
}

void PaintStar(Painter& p) {
  const auto outer = StarPoints(0.95f, 0.42f);
  const auto inner = StarPoints(0.62f, 0.27f);
  p.Fill([&](P q) { return Polygon(q, outer); }, {1.0f, 0.78f, 0.15f});
  p.Fill([&](P q) { return Polygon(q, inner); }, {1.0f, 0.92f, 0.5f});
}

void PaintBolt(Painter& p) {
  const std::vector<P> bolt{{0.2f, -0.95f}, {-0.55f, 0.12f}, {-0.05f, 0.12f}, {-0.25f, 0.95f}, {0.55f, -0.18f}, {0.05f, -0.18f}};
  // Subtracting from a distance grows the shape and adding shrinks it, so one outline gives both
  // the dark border and the bright inside, with about 0.06 of border between them.
  p.Fill([&](P q) { return Polygon(q, bolt) - 0.03f; }, {0.55f, 0.45f, 0.05f});
  p.Fill([&](P q) { return Polygon(q, bolt) + 0.03f; }, {1.0f, 0.88f, 0.2f});
}

void PaintShield(Painter& p) {
  auto shield = [](P q, float s) {
    return std::min(Box(q, {0, -0.3f * s}, {0.72f * s, 0.5f * s}, 0.12f * s),
                    Polygon(q, {{-0.72f * s, -0.1f * s}, {0, 0.92f * s}, {0.72f * s, -0.1f * s}}));
  };
  p.Fill([&](P q) { return shield(q, 1.0f); }, kShade);
  p.Fill([&](P q) { return shield(q, 0.8f); }, kWhite);
  p.Fill([](P q) { return std::max(std::fabs(q.x) - 0.06f, std::fabs(q.y) - 0.45f); }, kShade);
}

void PaintHand(Painter& p) {
  // A pointing hand: the index finger up, the fist below, drawn with a dark outline.
  auto hand = [](P q, float grow) {
    float d = Segment(q, {0.0f, -0.72f}, {0.0f, 0.05f}, 0.16f + grow);                  // index finger
    d = std::min(d, Box(q, {0.12f, 0.42f}, {0.42f + grow, 0.38f + grow}, 0.18f));      // fist
    d = std::min(d, Segment(q, {-0.3f, 0.2f}, {-0.52f, 0.0f}, 0.13f + grow));          // thumb
    // The cuff ends at y = 1, the cell's edge, so the outline below it isn't drawn.
    d = std::min(d, Box(q, {0.12f, 0.9f}, {0.3f + grow, 0.1f + grow}, 0.02f));          // cuff
    return d;
  };
  // The grown hand goes first and the plain one over it, which leaves a dark rim 0.07 wide.
  p.Fill([&](P q) { return hand(q, 0.07f); }, kDark);
  p.Fill([&](P q) { return hand(q, 0.0f); }, {1.0f, 0.93f, 0.86f});
  for (float y : {0.22f, 0.44f})
    p.Fill([&](P q) { return Segment(q, {0.18f, y}, {0.5f, y}, 0.02f); }, {0.6f, 0.5f, 0.45f});
}

void PaintArrow(Painter& p) {
  p.Fill([](P q) {
    return std::min(Polygon(q, {{-0.7f, -0.05f}, {0, -0.85f}, {0.7f, -0.05f}}), Box(q, {0, 0.3f}, {0.25f, 0.5f}, 0.05f));
  }, kWhite);
}

void PaintLock(Painter& p) {
  // The whole ring is drawn first, and the body then hides its lower part, leaving the shackle.
  p.Fill([](P q) { return std::fabs(Circle(q, {0, -0.25f}, 0.38f)) - 0.1f; }, kShade);
  p.Fill([](P q) { return Box(q, {0, 0.35f}, {0.62f, 0.48f}, 0.12f); }, kWhite);
  p.Fill([](P q) { return std::min(Circle(q, {0, 0.25f}, 0.12f), Box(q, {0, 0.45f}, {0.05f, 0.18f}, 0.02f)); }, kDark);
}

void PaintWall(Painter& p) {
  p.Fill([](P q) { return Box(q, {0, 0}, {0.95f, 0.8f}, 0.06f); }, {0.45f, 0.42f, 0.4f});
  for (int row = 0; row < 4; ++row)
    for (int col = -1; col < 3; ++col) {
      const float y = -0.6f + row * 0.4f;
      // Bricks are 0.54 wide at a pitch of 0.6, leaving 0.06 of mortar, and odd rows shift by half
      // a pitch. Column -1 exists for those rows: its brick is centred at -1.05 and shows only
      // from -0.9 to -0.78.
      const float x = -0.75f + col * 0.6f + (row % 2 ? 0.3f : 0.0f);
      // The maximum with the larger box clips the bricks so that a border of the darker wall stays
      // visible.
      p.Fill([&](P q) { return std::max(Box(q, {x, y}, {0.27f, 0.17f}, 0.04f), Box(q, {0, 0}, {0.9f, 0.75f}, 0.05f)); },
             {0.93f, 0.9f, 0.88f});
    }
}

void PaintCheck(Painter& p) {
  p.Fill([](P q) { return std::min(Segment(q, {-0.6f, 0.05f}, {-0.15f, 0.5f}, 0.14f), Segment(q, {-0.15f, 0.5f}, {0.65f, -0.45f}, 0.14f)); },
         kWhite);
}

void PaintXp(Painter& p) {
  // A gem: a faceted diamond.
  p.Fill([](P q) { return Polygon(q, {{0, -0.92f}, {0.7f, -0.2f}, {0, 0.92f}, {-0.7f, -0.2f}}); }, kShade);
  p.Fill([](P q) { return Polygon(q, {{0, -0.7f}, {0.45f, -0.2f}, {0, 0.6f}, {-0.45f, -0.2f}}); }, kWhite);
}

void PaintCrosshair(Painter& p) {
  p.Fill([](P q) { return std::fabs(Circle(q, {0, 0}, 0.62f)) - 0.09f; }, kWhite);
  // Each arm runs from 0.35 to 0.95, crossing the ring but stopping short of the centre dot.
  for (P d : {P{1, 0}, P{-1, 0}, P{0, 1}, P{0, -1}})
    p.Fill([&](P q) { return Segment(q, {d.x * 0.35f, d.y * 0.35f}, {d.x * 0.95f, d.y * 0.95f}, 0.08f); }, kWhite);
  p.Fill([](P q) { return Circle(q, {0, 0}, 0.12f); }, {1.0f, 0.3f, 0.25f});
}

struct IconDef {
  const char* name;
  void (*paint)(Painter&);
};

// The names are the keys that StyleFor asks for, so renaming one here without changing it there
// leaves that style with no region. "glow" isn't listed because Paint adds it separately.
const IconDef kIcons[] = {
    {"coin", PaintCoin},   {"dial", PaintDial},   {"ball", PaintBall},   {"fire", PaintFire},
    {"bomb", PaintBomb},   {"heart", PaintHeart}, {"star", PaintStar},   {"bolt", PaintBolt},
    {"shield", PaintShield}, {"hand", PaintHand}, {"arrow", PaintArrow}, {"lock", PaintLock},
    {"wall", PaintWall},   {"check", PaintCheck}, {"xp", PaintXp},   {"crosshair", PaintCrosshair},
};

}  // namespace

bool SpriteBook::Reserve(Atlas& atlas) {
  atlas_ = &atlas;
  icons_.clear();
  auto white = atlas.Allocate(4, 4);
  if (!white) return false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* d = atlas.Pixel(white->x + x, white->y + y);
      d[0] = d[1] = d[2] = d[3] = 255;
    }
  atlas.MarkDirty(*white);
  // Sample the middle of the white block only, away from the gutter.
  white_ = *white;
  white_.u0 = white_.u1 = (white->x + 2.0f) / atlas.width();
  white_.v0 = white_.v1 = (white->y + 2.0f) / atlas.height();

  for (int i = 0; i <= static_cast<int>(std::size(kIcons)); ++i) {
    auto r = atlas.Allocate(kIconSize, kIconSize);
    if (!r) return false;
    const bool glow = i == static_cast<int>(std::size(kIcons));
    icons_[glow ? "glow" : kIcons[i].name] = {*r, glow ? -1 : i, false};
  }
  return true;
}

bool SpriteBook::Paint(Atlas& atlas) {
  if (!Reserve(atlas)) return false;
  while (PaintNext()) {
  }
  return true;
}

void SpriteBook::PaintEntry(Entry& e) {
  if (e.painted || !atlas_) return;
  Painter p(*atlas_, e.region);
  if (e.painter < 0) p.Glow(kWhite);
  else kIcons[e.painter].paint(p);
  atlas_->MarkDirty(e.region);
  e.painted = true;
}

bool SpriteBook::PaintNext() {
  // In the order of the icon list, so that the atlas fills the same way however it is used.
  for (int i = 0; i <= static_cast<int>(std::size(kIcons)); ++i) {
    const bool glow = i == static_cast<int>(std::size(kIcons));
    auto it = icons_.find(glow ? "glow" : kIcons[i].name);
    if (it != icons_.end() && !it->second.painted) {
      PaintEntry(it->second);
      return true;
    }
  }
  return false;
}

const AtlasRegion* SpriteBook::Painted(std::string_view icon) {
  auto it = icons_.find(std::string(icon));
  if (it == icons_.end()) return nullptr;
  PaintEntry(it->second);
  return &it->second.region;
}

const AtlasRegion* SpriteBook::Icon(std::string_view icon) const {
  auto it = icons_.find(std::string(icon));
  return it == icons_.end() ? nullptr : &it->second.region;
}

SpriteStyle SpriteBook::StyleFor(std::string_view name) {
  SpriteStyle s;
  if (name.empty()) {  // an image without a sprite
    s.kind = SpriteKind::Plain;
    return s;
  }
  const SpriteLook look = FindSpriteLook(name).value_or(SpriteLook{});  // no row: drawn as a panel
  switch (look.shape) {
    case SpriteShape::Plain: s.kind = SpriteKind::Plain; break;
    case SpriteShape::Rounded: s.radius = look.radius; break;
    case SpriteShape::Circle: s.kind = SpriteKind::Circle; break;
    case SpriteShape::Ring:
      s.kind = SpriteKind::Circle;
      s.ring = true;
      break;
    case SpriteShape::Icon:
      s.kind = SpriteKind::Painted;
      s.keepAspect = true;
      if (const AtlasRegion* r = Painted(look.icon)) s.region = *r;
      if (!look.badge.empty()) s.badge = Painted(look.badge);
      s.badgeText = look.badgeText;
      std::copy(look.badgeDisc.begin(), look.badgeDisc.end(), s.badgeDisc);
      break;
  }
  return s;
}

}  // namespace hs::render
