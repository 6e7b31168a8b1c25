// hud_pass.cpp: building the HUD's one vertex stream and drawing it.
#include "platform/render/hud_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/camera/camera.h"
#include "platform/effects/cutout_mask.h"
#include "platform/effects/effect_registry.h"
#include "platform/effects/floating_number.h"
#include "platform/effects/ui_particle_emitter.h"
#include "platform/render/render_constants.h"
#include "platform/render/shaders.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace hs::render {

namespace {

constexpr int kMaxQuadsPerBatch = 16383;  // 4 vertices a quad within 16-bit indices

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

float AxisScale(float a, float b) { return std::sqrt(a * a + b * b); }

// The element's local point (canvas units from its pivot) to the screen.
Vec2 Map(const Affine2D& f, float x, float y) { return f.Apply({x, y}); }

std::array<Vec2, 4> Corners(const Affine2D& f, float x, float y, float w, float h) {
  return {Map(f, x, y), Map(f, x + w, y), Map(f, x + w, y + h), Map(f, x, y + h)};
}

const Canvas* CanvasOf(const Graphic& g) {
  const RectTransform* rt = g.rectTransform();
  return rt ? rt->canvas() : nullptr;
}

bool IsWorldAnchored(const Canvas& canvas) {
  return std::fabs(canvas.transform().lossyScale().x) < kWorldCanvasScale;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

void HudPass::StartPrograms() {
  if (programsStarted_) return;
  programsStarted_ = true;
  for (int family = 0; family < shaders::kUiFamilyCount; ++family)
    pending_[family] = StartProgram(shaders::kUiVertex, shaders::UiSource(family).c_str());
  glFlush();  // a browser sends its GL commands on only when asked to, or at its next wait
}

bool HudPass::Init(std::vector<unsigned char> fontData, std::string& error) {
  // The programs first, asked about last: the driver compiles them while the glyphs are read
  // (and, after StartPrograms, while the caller did its own work).
  StartPrograms();
  SetUpQuads();
  const bool atlasReady = SetUpAtlas(fontData, error);
  bool linked = true;
  for (int family = 0; family < shaders::kUiFamilyCount; ++family) {
    // Every program is finished, even after a failure, so that none is left half made.
    std::string programError;
    UiProgram& p = programs_[family];
    p.id = FinishProgram(pending_[family], "ui", programError);
    if (!p.id) {
      if (linked && atlasReady) error = programError;
      linked = false;
      continue;
    }
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.atlas = glGetUniformLocation(p.id, "uAtlas");
    p.pixel = glGetUniformLocation(p.id, "uPixel");
  }
  // After the programs' result, which waits for the driver: the upload of the glyphs' rows then
  // goes on while the caller carries on, up to the first frame.
  if (atlasReady) CreateAtlasTexture();
  return atlasReady && linked;
}

void HudPass::SetUpQuads() {
  // One vertex stream and a fixed index buffer of quads.
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  buffer_.Create();
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  for (GLuint a = 0; a < 6; ++a) glEnableVertexAttribArray(a);
  // Written into a plain array: a vector's push_back is a call per index where the browser build
  // does not inline it.
  constexpr size_t kIndexCount = static_cast<size_t>(kMaxQuadsPerBatch) * 6;
  const std::unique_ptr<uint16_t[]> idx(new uint16_t[kIndexCount]);
  for (size_t q = 0; q < static_cast<size_t>(kMaxQuadsPerBatch); ++q) {
    const auto b = static_cast<uint16_t>(q * 4);
    uint16_t* quad = &idx[q * 6];
    quad[0] = b;
    quad[1] = static_cast<uint16_t>(b + 1);
    quad[2] = static_cast<uint16_t>(b + 2);
    quad[3] = b;
    quad[4] = static_cast<uint16_t>(b + 2);
    quad[5] = static_cast<uint16_t>(b + 3);
  }
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kIndexCount * sizeof(uint16_t)), idx.get(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

bool HudPass::SetUpAtlas(const std::vector<unsigned char>& fontData, std::string& error) {
  // The sprites' places (icons are painted as they are first used), then the glyphs.
  if (!sprites_.Reserve(atlas_)) {
    error = "the sprite atlas is full";
    return false;
  }
  std::string fontError;
  if (!font_.Load(fontData, atlas_, fontError)) {
    error = "the HUD font: " + fontError;
    return false;
  }
  // The flying coins' icon: its place now, its pixels when the first coin flies (FlyingCoinIcon)
  // or PaintNext comes to it; the boot screen has no coins.
  coin_ = sprites_.Icon("coin");
  return true;
}

void HudPass::CreateAtlasTexture() {
  atlas_.MarkDirty({0, 0, atlas_.width(), atlas_.usedHeight()});  // the white block and the glyphs
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only the rows in use go up now; the rest arrive as icons are painted (UploadAtlas).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_.width(), atlas_.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  UploadAtlas();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const SpriteStyle& HudPass::StyleFor(std::string_view name) {
  bool fresh = false;
  CachedStyle& c = styles_.Insert(std::hash<std::string_view>{}(name), fresh);
  if (fresh || c.name != name) {  // a new name, or (rarely) another name of the same hash
    c.name = name;
    c.style = sprites_.StyleFor(name);
  }
  return c.style;
}

// ---- quads --------------------------------------------------------------------------------------

void HudPass::Quad(const std::array<Vec2, 4>& c, const AtlasRegion& uv, Color color, int mode, float radius, Vec2 half,
                   float grey, float bright, const float* extra) {
  const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
  const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
  const float lx[4] = {-half.x, half.x, half.x, -half.x};
  const float ly[4] = {-half.y, -half.y, half.y, half.y};
  families_.push_back(static_cast<uint8_t>(shaders::UiFamilyOf(mode)));
  for (size_t k = 0; k < 4; ++k) {
    Vertex v;
    v.x = c[k].x;
    v.y = c[k].y;
    v.u = us[k];
    v.v = vs[k];
    std::memcpy(v.rgba, rgba, 4);
    v.lx = lx[k];
    v.ly = ly[k];
    v.hx = half.x;
    v.hy = half.y;
    v.params[0] = static_cast<float>(mode);
    v.params[1] = radius;
    v.params[2] = grey;
    v.params[3] = bright;
    for (size_t e = 0; e < 4; ++e) v.extra[e] = extra ? extra[e] : 0.0f;
    vertices_.push_back(v);
  }
}

// ---- text ---------------------------------------------------------------------------------------

void HudPass::DrawText(std::string_view text, Vec2 topLeft, Vec2 size, TextAlignment align, Color color, float px,
                       float outline, bool rich, const Affine2D* frame) {
  if (text.empty() || px <= kMinTextPixels || color.a <= kInvisibleAlpha) return;
  // Laid out again only when the text or what it is laid out from changed since the last frame.
  const CachedLayout layout = layouts_.Layout(font_, {text, color, px, size.x, size.y, align, rich});
  for (const PlacedGlyph& g : layout.glyphs) {
    const float w = g.glyph->region.w * g.scale, h = g.glyph->region.h * g.scale;
    const float x0 = topLeft.x + g.x, y0 = topLeft.y + g.y;
    std::array<Vec2, 4> c{Vec2{x0, y0}, Vec2{x0 + w, y0}, Vec2{x0 + w, y0 + h}, Vec2{x0, y0 + h}};
    if (frame)
      for (Vec2& p : c) p = frame->Apply(p);
    Quad(c, g.glyph->region, g.color, shaders::kUiText, outline, {w * 0.5f, h * 0.5f}, 0, 1);
  }
}

void HudPass::DrawLabel(const Label& label) {
  const RectTransform* rt = label.rectTransform();
  if (!rt || label.text().empty()) return;
  Color color = label.color();
  color.a = label.EffectiveAlpha();
  if (color.a <= kInvisibleAlpha) return;
  const Rect r = rt->rect();
  const Affine2D f = rt->LocalToScreen();
  // Laid out in canvas units in the element's frame, then mapped to the screen with its scale and
  // turn; the outline is a fixed share of the glyph so that it scales with the text.
  DrawText(label.text(), {r.x, r.y}, {r.w, r.h}, label.alignment(), color, label.fontSize(), kLabelOutline,
           label.richText(), &f);
}

// ---- images -------------------------------------------------------------------------------------

void HudPass::DrawImage(const Image& image, const UISystem& ui, bool pressed) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Color color = image.color();
  color.a = image.EffectiveAlpha();
  if (color.a <= kInvisibleAlpha) return;
  if (pressed) color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
  const Affine2D f = rt->LocalToScreen();
  Rect r = rt->rect();
  const SpriteStyle& style = StyleFor(ui.sprites().Name(image.sprite()));
  float grey = 0, bright = 1;
  if (const MaterialRef& mat = image.material()) {
    grey = mat->GetFloat(kEffectAmount, 0);
    bright = mat->GetFloat(kBrightnessAmount, 1);
  }
  // Painted icons keep their square shape, centred in the rectangle.
  if (style.kind == SpriteKind::Painted && style.keepAspect) {
    const float side = std::min(r.w, r.h);
    r = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
  }
  AtlasRegion uv = style.kind == SpriteKind::Painted ? style.region : sprites_.white();
  float extra[4] = {0, 0, 0, 0};
  const float fill = image.fillAmount();
  if (fill <= 0) return;
  if (fill < 1) {
    if (image.fillMethod() == FillMethod::Radial360) {
      float start = kPi / 2;  // Bottom
      switch (image.fillOrigin()) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = -kPi / 2; break;
        case FillOrigin::Left: start = kPi; break;
        default: break;
      }
      extra[0] = fill;
      extra[1] = start;
      extra[2] = 1.0f;  // clockwise on screen
      extra[3] = 1;
    } else if (image.fillMethod() == FillMethod::Horizontal) {
      const float w = r.w * fill;
      const float du = (uv.u1 - uv.u0) * fill;
      if (image.fillOrigin() == FillOrigin::Right) {
        r.x += r.w - w;
        uv.u0 = uv.u1 - du;
      } else {
        uv.u1 = uv.u0 + du;
      }
      r.w = w;
    } else {
      const float h = r.h * fill;
      const float dv = (uv.v1 - uv.v0) * fill;
      if (image.fillOrigin() == FillOrigin::Top) {
        uv.v1 = uv.v0 + dv;
      } else {
        r.y += r.h - h;
        uv.v0 = uv.v1 - dv;
      }
      r.h = h;
    }
  }
  const float sx = AxisScale(f.a, f.b), sy = AxisScale(f.c, f.d);
  const Vec2 half{r.w * 0.5f * sx, r.h * 0.5f * sy};
  int mode = shaders::kUiPlain;
  float radius = 0;
  switch (style.kind) {
    case SpriteKind::Plain: mode = shaders::kUiPlain; break;
    case SpriteKind::Rounded:
      mode = shaders::kUiRounded;
      radius = style.radius * std::min(rt->rect().w * sx, rt->rect().h * sy);
      break;
    case SpriteKind::Circle:
      mode = shaders::kUiCircle;
      radius = style.ring ? kRingShare * 2 * std::min(half.x, half.y) : 0;
      break;
    case SpriteKind::Painted: mode = shaders::kUiTexture; break;
  }
  // A partly filled bar keeps the rounding of its full length at the far end only when it is long
  // enough; a short stub would otherwise turn into a dot.
  if (mode == shaders::kUiRounded) radius = std::min(radius, std::min(half.x, half.y));
  Quad(Corners(f, r.x, r.y, r.w, r.h), uv, color, mode, radius, half, grey, bright, extra);
  if ((style.badge || style.badgeText) && fill >= 1) DrawBadge(style, f, r, color.a, grey, bright);
}

void HudPass::DrawBadge(const SpriteStyle& style, const Affine2D& f, const Rect& r, float alpha, float grey,
                        float bright) {
  // A skill icon's badge: a disc in the lower right corner with a small icon or a count on it.
  const float sx = AxisScale(f.a, f.b), sy = AxisScale(f.c, f.d);
  const float side = std::min(r.w, r.h) * kBadgeShare;
  const float bx = r.xMax() - side * kBadgeOverhang, by = r.yMax() - side * kBadgeOverhang;
  const Vec2 half{side * 0.5f * sx, side * 0.5f * sy};
  const Color disc{style.badgeDisc[0], style.badgeDisc[1], style.badgeDisc[2], alpha};
  Quad(Corners(f, bx, by, side, side), sprites_.white(), disc, shaders::kUiCircle, 0, half, grey, bright);
  if (style.badge) {
    const float in = side * kBadgeInset;
    Quad(Corners(f, bx + in, by + in, side - 2 * in, side - 2 * in), *style.badge, {1, 1, 1, alpha},
         shaders::kUiTexture, 0, half, grey, bright);
  } else {
    DrawText(style.badgeText, {bx, by}, {side, side}, TextAlignment::Center, {1, 1, 1, alpha}, side * kBadgeTextShare,
             kBadgeOutline, false, &f);
  }
}

// ---- covers -------------------------------------------------------------------------------------

void HudPass::DrawMask(const CutoutMask& mask, int screenW, int screenH) {
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  float extra[4] = {0, 0, 0, 0};
  float shape = 0;
  if (mask.hasHole()) {
    if (mask.shape == HoleShape::Circle) {
      shape = 1;
      extra[0] = mask.holeCenter().x;
      extra[1] = mask.holeCenter().y;
      extra[2] = mask.holeRadius();
      extra[3] = 1;
    } else {
      const ScreenRect hole = mask.hole();
      extra[0] = hole.x;
      extra[1] = hole.y;
      extra[2] = hole.width;
      extra[3] = hole.height;
    }
  }
  const Color dim{mask.dimColor.r, mask.dimColor.g, mask.dimColor.b, mask.dimColor.a};
  // The cover's local coordinates are plain screen pixels, so the hole is placed directly.
  const size_t first = vertices_.size();
  Quad({Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}, sprites_.white(), dim, shaders::kUiCutout, shape,
       {w * 0.5f, h * 0.5f}, 0, 1, extra);
  const float lx[4] = {0, w, w, 0}, ly[4] = {0, 0, h, h};
  for (size_t k = 0; k < 4; ++k) {
    vertices_[first + k].lx = lx[k];
    vertices_[first + k].ly = ly[k];
  }
}

// ---- the layers of the HUD ----------------------------------------------------------------------

void HudPass::DrawFloatingNumbers(Engine& engine, const Camera& camera, int screenH) {
  const EffectRegistry* registry = EffectRegistry::Find(engine);
  if (!registry) return;
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
  registry->floatingNumbers.ForEach([&](const FloatingNumber& fn) {
    const Vec3 s = camera.WorldToScreenPoint(fn.position());
    if (s.z <= camera.nearClip) return;
    const float pxPerUnit = static_cast<float>(screenH) / (2 * s.z * tanHalf);
    const float px = fn.style().textSize * fn.scale() * pxPerUnit;
    const Rgba c = fn.color();
    const Vec2 box{px * kPopupBoxWidth, px * kPopupBoxHeight};
    DrawText(fn.text(), {s.x - box.x * 0.5f, s.y - box.y * 0.5f}, box, TextAlignment::Center, {c.r, c.g, c.b, c.a}, px,
             kPopupOutline, false);
  });
}

void HudPass::DrawWorldCanvases(const UISystem& ui, const Camera& camera) {
  // Each graphic of a world-anchored canvas is laid out as on the screen, then its corners are
  // carried to the canvas's place in the world, facing the camera.
  for (Graphic* g : order_) {
    const Canvas* canvas = CanvasOf(*g);
    if (!canvas || !IsWorldAnchored(*canvas)) continue;
    const Vec3 scale = canvas->transform().lossyScale();
    const Vec3 origin = canvas->transform().position();
    if (camera.WorldToScreenPoint(origin).z <= camera.nearClip) continue;
    const size_t first = vertices_.size();
    if (const Image* image = ComponentAs<Image>(g)) DrawImage(*image, ui, false);
    else if (const Label* label = ComponentAs<Label>(g)) DrawLabel(*label);
    const Vec2 centre = canvas->screenSize() * 0.5f;
    const float perUnit = 1.0f / std::max(canvas->scaleFactor(), 1e-4f);
    const Vec3 right = camera.transform().right() * (scale.x * perUnit);
    const Vec3 up = camera.transform().up() * (scale.y * perUnit);
    for (size_t k = first; k < vertices_.size(); ++k) {
      Vertex& v = vertices_[k];
      const Vec3 p = camera.WorldToScreenPoint(origin + right * (v.x - centre.x) - up * (v.y - centre.y));
      v.x = p.x;
      v.y = p.y;
    }
  }
}

void HudPass::DrawScreenCanvases(const UISystem& ui, const Camera* camera, int screenW, int screenH) {
  const Button* pressed = ui.pressedButton();
  for (Graphic* g : order_) {
    if (camera) {
      const Canvas* canvas = CanvasOf(*g);
      if (canvas && IsWorldAnchored(*canvas)) continue;
    }
    // A cover goes down just before the first graphic of its own subtree (its hand, its text).
    for (auto it = masks_.begin(); it != masks_.end();) {
      if (g->transform().IsChildOf((*it)->transform()) || &g->gameObject() == &(*it)->gameObject()) {
        DrawMask(**it, screenW, screenH);
        it = masks_.erase(it);
      } else {
        ++it;
      }
    }
    if (const Image* image = ComponentAs<Image>(g)) {
      const bool isPressed = pressed && image->gameObject().GetComponent<Button>() == pressed;
      DrawImage(*image, ui, isPressed);
    } else if (const Label* label = ComponentAs<Label>(g)) {
      DrawLabel(*label);
    }
  }
}

void HudPass::DrawUiParticles(Engine& engine) {
  // Coins and stars flying into the HUD, over everything.
  const EffectRegistry* registry = EffectRegistry::Find(engine);
  if (!registry) return;
  registry->uiEmitters.ForEach([&](const UIParticleEmitter& em) {
    const Rgba c = em.settings.color;
    const float half = em.settings.size * 0.5f;
    for (const UIParticle& p : em.particles()) {
      if (!p.launched()) continue;
      const Vec2 q = p.position;
      Quad({Vec2{q.x - half, q.y - half}, Vec2{q.x + half, q.y - half}, Vec2{q.x + half, q.y + half},
            Vec2{q.x - half, q.y + half}},
           FlyingCoinIcon(), {c.r, c.g, c.b, c.a}, shaders::kUiTexture, 0, {half, half}, 0, 1);
    }
  });
}

const AtlasRegion& HudPass::FlyingCoinIcon() {
  if (!coin_) return sprites_.white();
  if (!coinPainted_) {
    (void)sprites_.StyleFor("coin");  // paints it, if PaintNext has not yet
    coinPainted_ = true;
  }
  return *coin_;
}

void HudPass::UploadAtlas() {
  const Atlas::Rows rows = atlas_.TakeDirtyRows();
  if (rows.first >= rows.last) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, atlas_.width(), rows.last - rows.first, GL_RGBA, GL_UNSIGNED_BYTE,
                  atlas_.Pixel(0, rows.first));
}

void HudPass::Build(Engine& engine, const Camera* camera, const std::string& overlay, int screenW, int screenH) {
  vertices_.clear();
  families_.clear();
  // After the first frame, one icon not used yet is painted each frame, so that none is left to
  // paint when a screen first shows it.
  if (framesBuilt_++ > 0) (void)sprites_.PaintNext();
  // Floating numbers live in the world but read as HUD text: drawn first, under the HUD.
  if (camera) DrawFloatingNumbers(engine, *camera, screenH);

  masks_.clear();
  if (const EffectRegistry* registry = EffectRegistry::Find(engine))
    registry->masks.ForEach([&](const CutoutMask& m) { masks_.push_back(&m); });
  if (const UISystem* ui = engine.GetSystem<UISystem>()) {
    ui->DrawOrder(order_);
    // World-anchored canvases first, under the HUD.
    if (camera) DrawWorldCanvases(*ui, *camera);
    DrawScreenCanvases(*ui, camera, screenW, screenH);
  }
  for (const CutoutMask* m : masks_) DrawMask(*m, screenW, screenH);
  DrawUiParticles(engine);

  if (!overlay.empty()) {
    const float px = kOverlayPixels * static_cast<float>(screenH) / kReferenceHeight;
    DrawText(overlay, {12, 8}, {static_cast<float>(screenW), px * 1.4f}, TextAlignment::TopLeft, kOverlayColor, px,
             kPopupOutline, false);
  }
  layouts_.EndFrame();  // the texts not drawn this frame are forgotten
}

void HudPass::Draw(int screenW, int screenH, float pixelScale, FrameStats& stats) {
  if (vertices_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  UploadAtlas();
  glBindTexture(GL_TEXTURE_2D, texture_);
  for (const UiProgram& p : programs_) {
    glUseProgram(p.id);
    glUniform2f(p.screen, static_cast<float>(screenW), static_cast<float>(screenH));
    // One screen pixel in framebuffer pixels: the text's edge is kept one framebuffer pixel soft.
    glUniform1f(p.pixel, 1.0f / std::max(pixelScale, 1e-3f));
    glUniform1i(p.atlas, 0);
  }
  glBindVertexArray(vao_);
  buffer_.Upload(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
  const size_t quads = vertices_.size() / 4;
  stats.uiQuads = static_cast<int>(quads);
  int current = -1;
  for (size_t first = 0; first < quads; first += kMaxQuadsPerBatch) {
    const size_t n = std::min<size_t>(kMaxQuadsPerBatch, quads - first);
    // Each batch starts its vertices at the right place by re-pointing the stream.
    const size_t base = first * 4 * sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(base + offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(base + offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), BufferOffset(base + offsetof(Vertex, rgba)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(base + offsetof(Vertex, lx)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(base + offsetof(Vertex, params)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(base + offsetof(Vertex, extra)));
    // Runs of quads of one family, in the order they were made, each with its family's program.
    for (size_t run = 0; run < n;) {
      const uint8_t family = families_[first + run];
      size_t end = run + 1;
      while (end < n && families_[first + end] == family) ++end;
      if (family != current) {
        glUseProgram(programs_[family].id);
        current = family;
      }
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - run) * 6), GL_UNSIGNED_SHORT,
                     BufferOffset(run * 6 * sizeof(uint16_t)));
      ++stats.drawCalls;
      run = end;
    }
  }
  glBindVertexArray(0);
}

}  // namespace hs::render
