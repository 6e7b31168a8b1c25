// A renderer set up for the HUD first (the front ends' start-up) draws what a fully set-up one
// draws: a scene drawn before FinishSetUp sets the scene's passes up itself, and FinishSetUp after
// that, or twice, changes nothing. Drawn offscreen in a hidden window's context.
#include <cstdio>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/render/screenshot/hidden_window.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/visual/mesh_renderer.h"

namespace hs {
namespace {

constexpr int kW = 180, kH = 320;

// A camera over a few shapes (or none, as on the loading screen) and a HUD panel.
void BuildScene(Engine& e, bool withCamera) {
  if (withCamera) {
    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 6, -8});
    cam.transform().SetEulerAngles({30, 0, 0});
    GameObject& o = e.CreateObject("Shapes");
    o.AddComponent<MeshRenderer>(MeshShape::Plane, Vec3{8, 1, 8}, Color{0.8f, 0.6f, 0.3f}, Vec3{0, 0, 0});
    o.AddComponent<MeshRenderer>(MeshShape::Sphere, Vec3{1.5f, 1.5f, 1.5f}, Color{0.2f, 0.4f, 0.9f}, Vec3{-1, 1, 1});
    o.AddComponent<MeshRenderer>(MeshShape::Torus, Vec3{1, 0.2f, 1}, Color{1, 1, 1}, Vec3{1.5f, 1, 0});
  }
  Canvas& canvas = e.CreateObject("Hud").AddComponent<Canvas>();
  canvas.gameObject().AddComponent<RectTransform>().StretchToParent();
  RectTransform& panel = CreateUIObject(e, "Panel", &canvas.transform());
  panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panel.SetSizeDelta({600, 300});
  panel.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add("panel")).SetColor({0.1f, 0.2f, 0.3f, 0.9f});
}

std::vector<uint8_t> Draw(render::Renderer& renderer, Engine& engine) {
  renderer.Render(engine, {0, 0, kW, kH}, kW, kH);
  return render::ReadPixels(0, 0, kW, kH);
}

class HudFirst : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // GLFW says why it could not start (no display, no GL ES) on stderr: the failure shows it.
    window_ = test::OpenHiddenWindow("hud first");
    ASSERT_NE(window_, nullptr);
  }
  static void TearDownTestSuite() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
  }
  static GLFWwindow* window_;
};
GLFWwindow* HudFirst::window_ = nullptr;

TEST_F(HudFirst, DrawsWhatAFullySetUpRendererDraws) {
  struct Case {
    const char* name;
    bool camera;
    bool finishFirst;  // FinishSetUp before the first frame, as Create does
    bool twoSteps = false;  // StartHudFirst, a frame asked for too soon, then FinishHud
  };
  for (const Case c : {Case{"the loading screen, then finished", false, false}, Case{"a scene before FinishSetUp", true, false},
                       Case{"a scene after FinishSetUp", true, true}, Case{"the HUD set up in two steps", false, false, true}}) {
    SCOPED_TRACE(c.name);
    render::OffscreenTarget target(kW, kH);
    ASSERT_TRUE(target.ok());
    target.Bind();
    Engine engine;
    engine.input().SetScreenSize(1080, 1920);
    engine.AddScene({"Scene", [&c](Engine& e) { BuildScene(e, c.camera); }});
    engine.LoadScene(0);
    engine.Step(1.0f / 60);

    std::string error;
    auto full = render::Renderer::Create(test::BakedFont(), error);
    ASSERT_TRUE(full) << error;
    const std::vector<uint8_t> expected = Draw(*full, engine);
    full.reset();

    auto hudFirst =
        c.twoSteps ? render::Renderer::StartHudFirst() : render::Renderer::CreateHudFirst(test::BakedFont(), error);
    ASSERT_TRUE(hudFirst) << error;
    if (c.twoSteps) {
      (void)Draw(*hudFirst, engine);  // before FinishHud: draws nothing, and breaks nothing
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      ASSERT_TRUE(hudFirst->FinishHud(test::BakedFont(), error)) << error;
    }
    if (c.finishFirst) {
      ASSERT_TRUE(hudFirst->FinishSetUp(error)) << error;
    }
    EXPECT_TRUE(Draw(*hudFirst, engine) == expected) << "the first frame differs";
    EXPECT_TRUE(hudFirst->FinishSetUp(error)) << error;
    EXPECT_TRUE(hudFirst->FinishSetUp(error)) << "a second call is harmless";
    EXPECT_TRUE(Draw(*hudFirst, engine) == expected) << "the frame after FinishSetUp differs";
  }
}

}  // namespace
}  // namespace hs
