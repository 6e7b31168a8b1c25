// A crowd of 300 figures on screen is still a handful of draw calls: parts are drawn instanced by
// shape, so the count does not grow with the crowd; a figure casts one contact shadow however its
// parts are laid out; a see-through line thinner than a pixel is left out. Drawn offscreen in a
// hidden window's context.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/render/screenshot/hidden_window.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/clip_player.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/visual/mesh_renderer.h"

namespace hs {
namespace {

void AddFigure(Engine& e, Vec3 at, int n) {
  GameObject& o = e.CreateObject("Figure");
  o.transform().SetPosition(at);
  o.transform().SetEulerAngles({0, 180, 0});
  const Color shirt{0.2f + 0.1f * static_cast<float>(n % 7), 0.3f, 0.8f};
  const Color skin{0.93f, 0.76f, 0.6f};
  auto part = [&](MeshShape shape, Vec3 size, Color c, Vec3 offset, AnimRole role) {
    MeshRenderer& m = o.AddComponent<MeshRenderer>(shape, size, c, offset);
    m.role = role;
  };
  part(MeshShape::Capsule, {0.28f, 1.0f, 0.28f}, {0.1f, 0.1f, 0.3f}, {-0.2f, 0.5f, 0}, AnimRole::LeftLeg);
  part(MeshShape::Capsule, {0.28f, 1.0f, 0.28f}, {0.1f, 0.1f, 0.3f}, {0.2f, 0.5f, 0}, AnimRole::RightLeg);
  part(MeshShape::Box, {0.75f, 0.8f, 0.42f}, shirt, {0, 1.35f, 0}, AnimRole::Body);
  part(MeshShape::Capsule, {0.22f, 0.8f, 0.22f}, skin, {-0.5f, 1.35f, 0}, AnimRole::LeftArm);
  part(MeshShape::Capsule, {0.22f, 0.8f, 0.22f}, skin, {0.5f, 1.35f, 0}, AnimRole::RightArm);
  part(MeshShape::Sphere, {0.5f, 0.55f, 0.5f}, skin, {0, 2.02f, 0}, AnimRole::Head);
  part(MeshShape::Torus, {0.52f, 0.08f, 0.52f}, {1, 1, 1}, {0, 2.12f, 0}, AnimRole::None);
  part(MeshShape::Ball, {0.5f, 0.5f, 0.5f}, {0.9f, 0.45f, 0.1f}, {0.55f, 1.05f, 0.2f}, AnimRole::Weapon);
}

// A hidden window's GL context, the renderer and a 540 x 960 offscreen target.
class Drawn : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = test::OpenHiddenWindow("crowd");
    ASSERT_NE(window_, nullptr) << "no display";
    std::string error;
    renderer_ = render::Renderer::Create(test::BakedFont(), error);
    ASSERT_TRUE(renderer_) << error;
    target_ = std::make_unique<render::OffscreenTarget>(540, 960);
    ASSERT_TRUE(target_->ok());
    target_->Bind();
  }
  void TearDown() override {
    target_.reset();
    renderer_.reset();
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
  }
  // Steps and draws the scene `frames` times (the first frames compile the shaders); the last
  // frame's time in milliseconds.
  double Draw(Engine& engine, int frames) {
    double ms = 0;
    for (int frame = 0; frame < frames; ++frame) {
      engine.Step(1.0f / 60);
      const auto start = std::chrono::steady_clock::now();
      renderer_->Render(engine, {0, 0, 540, 960}, 540, 960);
      glFinish();
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return ms;
  }
  [[nodiscard]] const render::FrameStats& stats() const { return renderer_->stats(); }

 private:
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::OffscreenTarget> target_;
};

void AddCamera(Engine& e) {
  GameObject& cam = e.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  cam.transform().SetPosition({0, 16, -14});
  cam.transform().SetEulerAngles({38, 0, 0});
}

TEST_F(Drawn, ThreeHundredFiguresOnScreenTakeAHandfulOfDrawCalls) {
  Engine engine;
  engine.input().SetScreenSize(1080, 1920);
  engine.AddScene({"Crowd", [](Engine& e) {
                     AddCamera(e);
                     // 15 rows of 20 across the court, all in view.
                     for (int i = 0; i < 300; ++i)
                       AddFigure(e, {-6.2f + 0.65f * static_cast<float>(i % 20), 0, 6 + 2.0f * static_cast<float>(i / 20)}, i);
                   }});
  engine.LoadScene(0);
  const double ms = Draw(engine, 5);
  const render::FrameStats& st = stats();
  std::printf("300 figures: %d draw calls, %d parts, %d shadows, %.1f ms (for information)\n", st.drawCalls,
              st.meshInstances, st.shadows, ms);
  EXPECT_EQ(st.meshInstances, 300 * 8) << "every part of every figure is on screen";
  EXPECT_EQ(st.shadows, 300) << "one shadow per figure";
  EXPECT_LE(st.drawCalls, 100);
  EXPECT_LE(st.drawCalls, 12);  // one per shape, the shadows, the HUD: the crowd adds none
}

// A part on an object of its own, as the game builds its figures: `parent` > part object > mesh.
MeshRenderer& PartBelow(GameObject& parent, MeshShape shape, Vec3 size, Vec3 offset, AnimRole role) {
  GameObject& o = parent.engine().CreateObject("Part", &parent.transform());
  MeshRenderer& m = o.AddComponent<MeshRenderer>(shape, size, Color{0.8f, 0.3f, 0.2f}, offset);
  m.role = role;
  return m;
}

TEST_F(Drawn, AFigureCastsOneShadowWhereverItsPartsHang) {
  // The game's figures keep each part on an object of its own under a model object under the
  // animated one: a headband or a bag there (parts of no role) belongs to the figure, whose one
  // shadow comes from its body. An animated object without a body part, and a loose object, cast
  // one shadow for every part that casts one.
  Engine engine;
  engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
  engine.input().SetScreenSize(1080, 1920);
  engine.AddScene({"Figures", [](Engine& e) {
                     AddCamera(e);
                     for (int i = 0; i < 3; ++i) {  // three figures: one shadow each
                       GameObject& root = e.CreateObject("Figure");
                       root.transform().SetPosition({-3.0f + 3.0f * static_cast<float>(i), 0, 12});
                       root.AddComponent<ClipPlayer>(std::vector<LegacyClip>{{"Walk", 1, true}}, "Walk");
                       GameObject& model = e.CreateObject("Model", &root.transform());
                       PartBelow(model, MeshShape::Box, {0.75f, 0.8f, 0.42f}, {0, 1.35f, 0}, AnimRole::Body);
                       PartBelow(model, MeshShape::Capsule, {0.28f, 1, 0.28f}, {-0.2f, 0.5f, 0}, AnimRole::LeftLeg);
                       PartBelow(model, MeshShape::Torus, {0.52f, 0.08f, 0.52f}, {0, 2.12f, 0}, AnimRole::None);
                       PartBelow(model, MeshShape::Box, {0.5f, 0.6f, 0.3f}, {0, 1.4f, -0.35f}, AnimRole::None);
                     }
                     GameObject& bodiless = e.CreateObject("Bodiless");  // animated, no body: one per part
                     bodiless.transform().SetPosition({0, 0, 16});
                     bodiless.AddComponent<ClipPlayer>(std::vector<LegacyClip>{{"Idle", 1, true}}, "Idle");
                     PartBelow(bodiless, MeshShape::Cylinder, {0.6f, 1, 0.6f}, {0, 0.5f, 0}, AnimRole::None);
                     PartBelow(bodiless, MeshShape::Sphere, {0.4f, 0.4f, 0.4f}, {0, 1.2f, 0}, AnimRole::None);
                     GameObject& barrel = e.CreateObject("Barrel");  // loose, two parts: two shadows
                     barrel.transform().SetPosition({3, 0, 16});
                     PartBelow(barrel, MeshShape::Cylinder, {0.8f, 1, 0.8f}, {0, 0.5f, 0}, AnimRole::None);
                     PartBelow(barrel, MeshShape::Cylinder, {0.9f, 0.1f, 0.9f}, {0, 1.0f, 0}, AnimRole::None);
                   }});
  engine.LoadScene(0);
  Draw(engine, 3);
  EXPECT_EQ(stats().meshInstances, 3 * 4 + 2 + 2) << "every part is on screen";
  EXPECT_EQ(stats().shadows, 3 + 2 + 2);
}

TEST_F(Drawn, ASeeThroughLineThinnerThanAPixelIsNotDrawn) {
  // At about 30 units from the camera a unit is some 25 pixels: 0.01 is a quarter of a pixel.
  struct Case {
    const char* what;
    Vec3 size;
    float alpha;
    bool drawn;
  };
  const Case cases[] = {
      {"a see-through line a quarter of a pixel thick", {0.01f, 0.01f, 1.4f}, 0.55f, false},
      {"a see-through line five pixels thick", {0.2f, 0.2f, 1.4f}, 0.55f, true},
      {"an opaque line a quarter of a pixel thick", {0.01f, 0.01f, 1.4f}, 1, true},
      {"a see-through pane, thin only edge-on", {1.5f, 1.5f, 0.01f}, 0.55f, true},
      {"a see-through line, thin on one side only", {0.01f, 0.3f, 1.4f}, 0.55f, true},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.input().SetScreenSize(1080, 1920);
    engine.AddScene({"Line", [&c](Engine& e) {
                       AddCamera(e);
                       GameObject& o = e.CreateObject("Line");
                       o.transform().SetPosition({0, 1, 12});
                       o.AddComponent<MeshRenderer>(MeshShape::Box, c.size, Color{1, 1, 1, c.alpha}, Vec3{});
                     }});
    engine.LoadScene(0);
    Draw(engine, 2);
    EXPECT_EQ(stats().meshInstances, c.drawn ? 1 : 0) << c.what;
  }
}

}  // namespace
}  // namespace hs
