// renderer.cpp: one frame, pass by pass: the scene (into a smaller target when the render scale is
// below 1), particles and trails, then the HUD at the framebuffer's full resolution.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/render/figures.h"
#include "platform/render/gl.h"
#include "platform/render/hud_pass.h"
#include "platform/render/particle_pass.h"
#include "platform/render/render_constants.h"
#include "platform/render/scene_pass.h"
#include "platform/render/scene_target.h"
#include "platform/render/trails.h"

namespace hs::render {

struct Renderer::Impl {
  ScenePass scene;
  ParticlePass particles;
  HudPass hud;
  SceneTarget scaled;
  FigureTable figures;
  TrailSet trails;

  // No glGetError here: it would wait for the driver to finish the atlas's upload, which a browser
  // does in another process while the front end goes on. An error in it is told by InitScene's.
  bool InitHud(std::vector<unsigned char> fontData, std::string& error) { return hud.Init(std::move(fontData), error); }
  // The passes a frame with a camera needs: a dozen shader programs, a good part of the start-up.
  bool InitScene(std::string& error) {
    if (!scene.Init(error) || !particles.Init(error) || !scaled.Init(error)) return false;
    return glGetError() == GL_NO_ERROR || (error = "GL error while setting up the renderer", false);
  }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::StartHudFirst() {
  auto impl = std::make_unique<Impl>();
  impl->hud.StartPrograms();
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::FinishHud(std::vector<unsigned char> font, std::string& error) {
  if (!hudReady_) hudReady_ = impl_->InitHud(std::move(font), error);
  return hudReady_;
}

std::unique_ptr<Renderer> Renderer::CreateHudFirst(std::vector<unsigned char> font, std::string& error) {
  auto renderer = StartHudFirst();
  if (!renderer->FinishHud(std::move(font), error)) return nullptr;
  return renderer;
}

std::unique_ptr<Renderer> Renderer::Create(std::vector<unsigned char> font, std::string& error) {
  auto renderer = CreateHudFirst(std::move(font), error);
  if (renderer && !renderer->FinishSetUp(error)) return nullptr;
  return renderer;
}

bool Renderer::FinishSetUp(std::string& error) {
  if (!sceneReady_ && setUpError_.empty()) {
    if (impl_->InitScene(setUpError_)) sceneReady_ = true;
    else if (setUpError_.empty()) setUpError_ = "the scene's passes could not be set up";
  }
  if (!sceneReady_) error = setUpError_;
  return sceneReady_;
}

void Renderer::SetRenderScale(float scale) noexcept {
  renderScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, kMinRenderScale, 1.0f);
}

void Renderer::DrawScene(Engine& engine, const Camera& camera, const Viewport& vp) {
  Impl& im = *impl_;
  // The scene's own size: the viewport, or less at a render scale below 1.
  const bool scaled = renderScale_ < 1.0f;
  const int w = scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(vp.width) * renderScale_))) : vp.width;
  const int h = scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(vp.height) * renderScale_))) : vp.height;
  stats_.sceneWidth = w;
  stats_.sceneHeight = h;

  const SceneView view = SceneView::Of(camera, h, engine.clock().frameCount());
  im.figures.Build(engine);
  im.scene.Collect(engine, view, im.figures, im.trails);
  im.particles.Collect(engine, im.trails);

  GLint target = 0;
  if (scaled) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    im.scaled.Begin(w, h, kSkyClear);
  }
  im.scene.Draw(view, stats_);
  im.particles.Draw(view, stats_);
  if (scaled) {
    // Back to the caller's framebuffer: the scene stretched over the viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    im.scaled.Present();
    ++stats_.drawCalls;
  }
}

void Renderer::Render(Engine& engine, const Viewport& vp, int framebufferWidth, int framebufferHeight) {
  stats_ = {};
  if (!hudReady_) return;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);  // the letterbox
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  // The sky behind the arena; the boot screen paints its own backdrop over it.
  glClearColor(kSkyClear.r, kSkyClear.g, kSkyClear.b, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = Camera::Main(engine);
  // A scene before FinishSetUp sets the passes up now; a failure is told by FinishSetUp.
  std::string ignored;
  if (camera && (sceneReady_ || FinishSetUp(ignored))) {
    // Sent on at once: a software rasteriser clears the picture while this thread collects and
    // sorts the scene's parts, rather than after.
    glFlush();
    DrawScene(engine, *camera, vp);
  }
  const int screenW = engine.input().screenWidth(), screenH = engine.input().screenHeight();
  impl_->hud.Build(engine, camera, overlay_, screenW, screenH);
  impl_->hud.Draw(screenW, screenH, static_cast<float>(vp.height) / static_cast<float>(std::max(screenH, 1)), stats_);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace hs::render
