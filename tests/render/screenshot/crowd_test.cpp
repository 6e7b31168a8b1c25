// A crowd of 300 figures on screen is still a handful of draw calls: parts are drawn instanced by
// shape, so the count does not grow with the crowd. Drawn offscreen in a hidden window's context.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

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

TEST(Crowd, ThreeHundredFiguresOnScreenTakeAHandfulOfDrawCalls) {
  ASSERT_TRUE(glfwInit()) << "no display";
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(64, 64, "crowd", nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  glfwMakeContextCurrent(window);
  {
    std::ifstream in(HS_BAKED_FONT, std::ios::binary);
    std::string error;
    auto renderer = render::Renderer::Create({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, error);
    ASSERT_TRUE(renderer) << error;
    render::OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.ok());

    Engine engine;
    engine.input().SetScreenSize(1080, 1920);
    engine.AddScene({"Crowd", [](Engine& e) {
                       GameObject& cam = e.CreateObject("Main Camera");
                       cam.tag = "MainCamera";
                       cam.AddComponent<Camera>();
                       cam.transform().SetPosition({0, 16, -14});
                       cam.transform().SetEulerAngles({38, 0, 0});
                       // 15 rows of 20 across the court, all in view.
                       for (int i = 0; i < 300; ++i)
                         AddFigure(e, {-6.2f + 0.65f * static_cast<float>(i % 20), 0, 6 + 2.0f * static_cast<float>(i / 20)}, i);
                     }});
    engine.LoadScene(0);
    target.Bind();
    double ms = 0;
    for (int frame = 0; frame < 5; ++frame) {  // the first frames compile the shaders
      engine.Step(1.0f / 60);
      const auto start = std::chrono::steady_clock::now();
      renderer->Render(engine, {0, 0, 540, 960}, 540, 960);
      glFinish();
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const render::FrameStats& st = renderer->stats();
    std::printf("300 figures: %d draw calls, %d parts, %d shadows, %.1f ms (for information)\n", st.drawCalls,
                st.meshInstances, st.shadows, ms);
    EXPECT_EQ(st.meshInstances, 300 * 8) << "every part of every figure is on screen";
    EXPECT_EQ(st.shadows, 300) << "one shadow per figure";
    EXPECT_LE(st.drawCalls, 100);
    EXPECT_LE(st.drawCalls, 12);  // one per shape, the shadows, the HUD: the crowd adds none
  }
  glfwDestroyWindow(window);
  glfwTerminate();
}

}  // namespace
}  // namespace hs
