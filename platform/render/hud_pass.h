// hud_pass.h: the HUD in one batch: floating numbers, world-anchored canvases, the screen's canvases
// in the UI's draw order with the tutorial's covers, HUD particles, and the overlay line.
//
// Every quad is a vertex record of one stream, drawn from one atlas texture (the painted icons and
// the font's glyphs) by one program that computes flat, rounded and round surfaces, icons, text
// with outlines, radial fills and the covers' holes per pixel; the batch splits only past
// kMaxQuadsPerBatch quads. Text is laid out in the screen's pixels, so it stays sharp at any render
// scale, and kept from frame to frame: a label is laid out again only when its text, rectangle,
// size, colour or alignment changes, and a steady frame allocates nothing.
//
// Floating numbers, covers and HUD particles come from the engine's EffectRegistry; the graphics
// from the UI system's draw order.
//
// Needs a current GL ES 3.0 context.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/atlas.h"
#include "platform/render/gl_context.h"
#include "platform/render/key_table.h"
#include "platform/render/renderer.h"
#include "platform/render/shaders.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/ui/rect_transform.h"

namespace hs {
class Camera;
class CutoutMask;
class Graphic;
class Image;
class Label;
class UISystem;
}  // namespace hs

namespace hs::render {

class HudPass {
 public:
  HudPass() = default;
  HudPass(const HudPass&) = delete;
  HudPass& operator=(const HudPass&) = delete;

  // Hands the programs to the driver without waiting for them; Init does it if this was not called.
  void StartPrograms();
  // Reserves the icons' places and copies the font into the atlas, takes the programs, then
  // uploads what is in use.
  [[nodiscard]] bool Init(std::vector<unsigned char> fontData, std::string& error);
  // `screenW` x `screenH` is the engine's screen; `pixelScale` framebuffer pixels per screen pixel.
  void Build(Engine& engine, const Camera* camera, const std::string& overlay, int screenW, int screenH);
  void Draw(int screenW, int screenH, float pixelScale, FrameStats& stats);

 private:
  void SetUpQuads();
  // The atlas's icon places and glyphs on this side, then its texture.
  [[nodiscard]] bool SetUpAtlas(const std::vector<unsigned char>& fontData, std::string& error);
  void CreateAtlasTexture();
  struct Vertex {
    float x, y, u, v;
    uint8_t rgba[4];
    float lx, ly, hx, hy;
    float params[4];
    float extra[4];
  };
  struct CachedStyle {
    std::string name;
    SpriteStyle style;
  };

  void Quad(const std::array<Vec2, 4>& corners, const AtlasRegion& uv, Color color, int mode, float radius, Vec2 half,
            float grey, float bright, const float* extra = nullptr);
  void DrawFloatingNumbers(Engine& engine, const Camera& camera, int screenH);
  void DrawWorldCanvases(const UISystem& ui, const Camera& camera);
  void DrawScreenCanvases(const UISystem& ui, const Camera* camera, int screenW, int screenH);
  void DrawUiParticles(Engine& engine);
  // The icon the flying coins draw, painted the first time one is asked for.
  [[nodiscard]] const AtlasRegion& FlyingCoinIcon();
  void DrawImage(const Image& image, const UISystem& ui, bool pressed);
  void DrawBadge(const SpriteStyle& style, const Affine2D& f, const Rect& r, float alpha, float grey, float bright);
  void DrawLabel(const Label& label);
  void DrawText(std::string_view text, Vec2 topLeft, Vec2 size, TextAlignment align, Color color, float px,
                float outline, bool rich, const Affine2D* frame = nullptr);
  void DrawMask(const CutoutMask& mask, int screenW, int screenH);
  [[nodiscard]] const SpriteStyle& StyleFor(std::string_view name);
  // Sends the atlas rows written since the last upload (icons painted as they came into use).
  void UploadAtlas();

  struct UiProgram {
    GLuint id = 0;
    GLint screen = -1, atlas = -1, pixel = -1;
  };
  UiProgram programs_[shaders::kUiFamilyCount];  // by family
  PendingProgram pending_[shaders::kUiFamilyCount];
  bool programsStarted_ = false;
  GLuint vao_ = 0, indices_ = 0, texture_ = 0;
  StreamBuffer buffer_;

  // Icons, the white block and the glyphs use some 450 rows; the rest is room for more glyphs.
  Atlas atlas_{1024, 1024, 512};
  Font font_;
  SpriteBook sprites_;
  const AtlasRegion* coin_ = nullptr;
  bool coinPainted_ = false;
  int64_t framesBuilt_ = 0;

  // Reused every frame.
  std::vector<Vertex> vertices_;
  std::vector<uint8_t> families_;  // each quad's UiFamily
  std::vector<Graphic*> order_;
  std::vector<const CutoutMask*> masks_;
  TextLayoutCache layouts_;
  KeyTable<CachedStyle> styles_;  // by the sprite name's hash
};

}  // namespace hs::render
