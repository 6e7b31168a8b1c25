// render_bench: the cost of drawing a crowd, under a real GL context (Mesa llvmpipe under Xvfb here).
//
//   Frame/crowd           300 eight-part figures (legs, arms, body, head, a hoop and a ball each, the
//                         crowd screenshot test's figures) in 15 rows across the court, all in view,
//                         at 540 x 960: one Render and glFinish per iteration (wall time).
//   Frame/enemies         300 of the game's own enemies (the five templates, animated by their
//                         animators) on the court of the level scene, its camera and HUD, 30 frames
//                         after they appear (the scene is not stepped while measured): the same.
//   Frame/quiet           the level scene with no enemy: the floor, the stands and the HUD.
//   Frame/wave3           the screenshot test's wave-3 frame: tests/render/scripts/wave3.jsonl played
//                         for 54 s as the desktop program's scripted run plays it (seed 1, 1080 x 1920
//                         taps), then that frame drawn again and again.
//   Play/level            the level scene of stored level index 2 played from the start of its
//                         first wave to its end (the game's own shooter at work, the first card
//                         picked whenever cards are dealt), each frame stepped and drawn at 540 x 960
//                         as the desktop program does, after two seconds of its menu; every frame
//                         of play is counted, those in which enemies spawn, balls fly and panels
//                         open too. Counters: step_allocs_per_frame and render_allocs_per_frame (the
//                         heap allocations of Engine::Step, the game with the engine, and of Render;
//                         goal 0 for the renderer in any frame), render_alloc_frames (how many
//                         frames of the level allocated in Render at all), render_max_allocs (the
//                         most in one frame), frames, menu_allocs (all of the menu's frames, Step and
//                         Render: the HUD paints its icons there, one a frame) and
//                         driver_allocs_per_frame (what the GL driver allocated, left out of the
//                         other counts: alloc_hook.h's attribution).
//
// Counters: render_cpu_ms is the drawing thread's CPU time inside Render (the renderer's own work
// and whatever the driver does on that thread; the rasteriser's threads are not counted);
// all_cpu_ms the CPU time of every thread of the process from Render to the end of glFinish (the
// drawing thread and the rasteriser's: on a loaded machine it varies far less than the wall time);
// allocs_per_frame the heap allocations Render makes (the operator new hook of alloc_hook.cpp;
// goal 0); draw_calls, parts, triangles (of the mesh parts) and shadows from the renderer's frame
// statistics; shaded_per_pixel and tested_per_pixel (see ShadingCounter) how many fragments the
// frame shades for each pixel of the picture, and how many the depth test looks at (those it
// rejects included), counted once after the timed frames.
//
// With HS_BENCH_SHOTS=DIR set, each benchmark's last frame is written to DIR/<name>.png, to look at.
//
// Run from a Release build under a display (Xvfb), on two cores as a weak device has them:
//   LP_NUM_THREADS=2 taskset -c 0,1 tests/render/screenshot/with_display.sh
//     build/release/bench/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// (one command line).
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "bench/alloc_hook.h"
#include "game/content/content.h"
#include "game/content/enemy_content.h"
#include "game/core/game_manager.h"
#include "game/scenes/enemy_templates.h"
#include "game/scenes/game_setup.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/render/gl.h"
#include "platform/render/gl_context.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/visual/mesh_renderer.h"

namespace {

using namespace hs;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFigures = 300;

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

std::shared_ptr<const game::GameContent> Content() {
  auto loaded = game::LoadContent(HS_CONTENT_DIR);
  if (auto* err = std::get_if<game::ContentError>(&loaded)) {
    std::fprintf(stderr, "%s\n", err->message.c_str());
    std::abort();
  }
  return std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
}

// One hidden window's GL context, the renderer and an offscreen target, for the whole run.
struct Gl {
  GLFWwindow* window = nullptr;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::OffscreenTarget> target;

  Gl() {
    if (!glfwInit()) {
      std::fprintf(stderr, "render_bench: no display (run under Xvfb)\n");
      std::exit(1);
    }
    render::KeepFreedHeapMapped();  // as the desktop program does
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(64, 64, "render_bench", nullptr, nullptr);
    if (!window) std::exit(1);
    glfwMakeContextCurrent(window);
    std::ifstream in(HS_BAKED_FONT, std::ios::binary);
    if (!in) {
      // The build bakes it; CMake deletes it when the set of source files changes and a target
      // that needs it is next built.
      std::fprintf(stderr, "render_bench: cannot read the baked font %s (build the render_bench target)\n", HS_BAKED_FONT);
      std::exit(1);
    }
    std::string error;
    renderer = render::Renderer::Create({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, error);
    if (!renderer) {
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
      std::exit(1);
    }
    target = std::make_unique<render::OffscreenTarget>(kWidth, kHeight);
  }
  static Gl& Get() {
    static Gl gl;
    return gl;
  }
};

// How many fragments a frame shades per pixel of the picture, counted with the stencil buffer: while
// the renderer draws the frame as usual into a target of its own (colour, depth and stencil), every
// fragment that passes the depth test adds one to its pixel's stencil value (the renderer leaves the
// stencil state alone). Those are the fragments the rasteriser shades: a fragment behind a nearer
// one is dropped by the early depth test before its shader runs. A second frame counts every
// fragment the depth test looks at, passed or not. The counts are then copied into the colour
// buffer bit by bit (for each of the stencil's eight bits, a full-screen triangle adds the bit's
// value wherever the stencil has it) and read back. The HUD's fragments count too (it draws
// without the depth test, so every one passes): they are shaded like the scene's. A fragment its
// shader discards (a HUD quad's or a particle's clear corners) writes no stencil: shaded but not
// counted.
class ShadingCounter {
 public:
  struct Counts {
    double shaded = 0, tested = 0;  // per pixel of the picture
  };

  ShadingCounter(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    std::string error;
    program_ = render::LinkProgram(kVertex, kFragment, "shading count", error);
    if (!program_ || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "render_bench: no stencil target for the shading count: %s\n", error.c_str());
      std::exit(1);
    }
    bitValue_ = glGetUniformLocation(program_, "uValue");
    glGenVertexArrays(1, &vao_);
  }
  ~ShadingCounter() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteRenderbuffers(2, buffers_);
    glDeleteFramebuffers(1, &framebuffer_);
  }
  ShadingCounter(const ShadingCounter&) = delete;
  ShadingCounter& operator=(const ShadingCounter&) = delete;

  Counts Count(render::Renderer& renderer, Engine& engine) {
    return {PerPixel(renderer, engine, GL_KEEP), PerPixel(renderer, engine, GL_INCR)};
  }

 private:
  // Draws the frame with the stencil adding one for every fragment that passes the depth test, and
  // `onDepthFail` for those that fail it; the mean stencil value.
  double PerPixel(render::Renderer& renderer, Engine& engine, GLenum onDepthFail) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDisable(GL_SCISSOR_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glStencilOp(GL_KEEP, onDepthFail, GL_INCR);
    renderer.Render(engine, {0, 0, width_, height_}, width_, height_);

    // The stencil's value into the red channel: bit b adds 2^b / 255 where the stencil has it.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    for (int bit = 0; bit < 8; ++bit) {
      glStencilFunc(GL_EQUAL, 1 << bit, 1u << bit);
      glUniform1f(bitValue_, static_cast<float>(1 << bit) / 255.0f);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    const std::vector<uint8_t> pixels = render::ReadPixels(0, 0, width_, height_);
    uint64_t sum = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i];
    return static_cast<double>(sum) / (static_cast<double>(width_) * height_);
  }

  static constexpr const char* kVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
  static constexpr const char* kFragment = R"(#version 300 es
precision highp float;
uniform float uValue;
out vec4 fragColor;
void main() { fragColor = vec4(uValue, 0.0, 0.0, 0.0); }
)";

  int width_, height_;
  GLuint framebuffer_ = 0, buffers_[2] = {}, program_ = 0, vao_ = 0;
  GLint bitValue_ = -1;
};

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

// The crowd screenshot test's scene: a camera and 300 figures in 15 rows of 20.
void BuildCrowd(Engine& engine) {
  engine.input().SetScreenSize(1080, 1920);
  engine.AddScene({"Crowd", [](Engine& e) {
                     GameObject& cam = e.CreateObject("Main Camera");
                     cam.tag = "MainCamera";
                     cam.AddComponent<Camera>();
                     cam.transform().SetPosition({0, 16, -14});
                     cam.transform().SetEulerAngles({38, 0, 0});
                     for (int i = 0; i < kFigures; ++i)
                       AddFigure(e, {-6.2f + 0.65f * static_cast<float>(i % 20), 0, 6 + 2.0f * static_cast<float>(i / 20)}, i);
                   }});
  engine.LoadScene(0);
  engine.Step(1.0f / 60);
}

// The level scene waiting in its menu, with `enemies` of the five templates spread over the part of
// the floor the camera sees (a grid of screen points carried down to the floor).
void BuildLevel(Engine& engine, int enemies) {
  const auto content = Content();
  engine.input().SetScreenSize(1080, 1920);
  game::GameSetup setup;
  setup.content = content;
  game::InstallGame(engine, setup);
  engine.store().SetInt("level", 2);
  engine.store().SetInt("FirstAttemp", 1);
  engine.LoadScene(game::kLevelScene);
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  const Camera* camera = Camera::Main(engine);
  if (!camera || enemies == 0) return;
  std::vector<TemplateRef> kinds;
  for (const char* name : {"Runner", "Thrower", "Linebacker", "Quarterback", "Hoop"})
    kinds.push_back(game::MakeEnemyTemplate(*content, *content->enemies->FindTemplate(name)));
  constexpr int kColumns = 15;
  const int rows = (enemies + kColumns - 1) / kColumns;
  for (int i = 0; i < enemies; ++i) {
    const float u = (static_cast<float>(i % kColumns) + 0.5f) / kColumns;
    const float v = 0.12f + 0.5f * (static_cast<float>(i / kColumns) + 0.5f) / static_cast<float>(rows);
    const Ray ray = camera->ScreenPointToRay({u * 1080, v * 1920});
    if (ray.direction.y >= -1e-3f) continue;
    const Vec3 at = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    engine.Instantiate(*kinds[static_cast<size_t>(i) % kinds.size()], at, Quat::Euler(0, 180, 0));
  }
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);  // first frames, walking started
}

void WriteShot(const char* name) {
  const char* dir = std::getenv("HS_BENCH_SHOTS");
  if (!dir) return;
  const auto pixels = render::ReadPixels(0, 0, kWidth, kHeight);
  const std::string path = std::string(dir) + "/" + name + ".png";
  if (!render::WritePng(path, kWidth, kHeight, pixels)) std::fprintf(stderr, "render_bench: cannot write %s\n", path.c_str());
}

// A measured frame's two halves, functions of their own so that a profiler can count them alone:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --smc-check=all-non-file --collect-atstart=no
//     --toggle-collect='*MeasuredRender*' --toggle-collect='*MeasuredFinish*' render_bench ...
// counts the instructions of the measured frames (with no rasteriser threads, Mesa rasterises on
// the drawing thread, at each flush and in glFinish): a figure that holds on a busy machine.
[[gnu::noinline]] void MeasuredRender(render::Renderer& renderer, Engine& engine) {
  renderer.Render(engine, {0, 0, kWidth, kHeight}, kWidth, kHeight);
}
[[gnu::noinline]] void MeasuredFinish() { glFinish(); }

void RunFrames(benchmark::State& state, Engine& engine, bool step, const char* name) {
  Gl& gl = Gl::Get();
  gl.target->Bind();
  // The first frames compile shaders, grow buffers and paint the HUD's icons (one a frame, 17 of
  // them): the measured frames are steady ones.
  for (int i = 0; i < 20; ++i) {
    gl.renderer->Render(engine, {0, 0, kWidth, kHeight}, kWidth, kHeight);
    glFinish();
  }
  double cpuMs = 0, allCpuMs = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    if (step) {
      state.PauseTiming();
      engine.Step(1.0f / 60);
      state.ResumeTiming();
    }
    const uint64_t before = bench::Allocations();
    const double cpu0 = ThreadCpuMs(), all0 = ProcessCpuMs();
    MeasuredRender(*gl.renderer, engine);
    cpuMs += ThreadCpuMs() - cpu0;
    allocations += bench::Allocations() - before;
    MeasuredFinish();
    allCpuMs += ProcessCpuMs() - all0;
  }
  const auto frames = static_cast<double>(state.iterations());
  const render::FrameStats& st = gl.renderer->stats();
  state.counters["render_cpu_ms"] = cpuMs / frames;
  state.counters["all_cpu_ms"] = allCpuMs / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["parts"] = st.meshInstances;
  state.counters["triangles"] = st.triangles;
  state.counters["particles"] = st.particles;
  state.counters["shadows"] = st.shadows;
  WriteShot(name);
  // After the picture: the count draws into a target of its own.
  ShadingCounter counter(kWidth, kHeight);
  const ShadingCounter::Counts counts = counter.Count(*gl.renderer, engine);
  state.counters["shaded_per_pixel"] = counts.shaded;
  state.counters["tested_per_pixel"] = counts.tested;
}

void BM_Crowd(benchmark::State& state) {
  Engine engine;
  BuildCrowd(engine);
  RunFrames(state, engine, false, "crowd");
}
BENCHMARK(BM_Crowd)->Name("Frame/crowd")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Enemies(benchmark::State& state) {
  Engine engine;
  BuildLevel(engine, kFigures);
  // Not stepped while measured: enemies reaching the wall would fill later frames with hits,
  // numbers and sparks, and runs of different lengths would measure different scenes.
  RunFrames(state, engine, false, "enemies");
}
BENCHMARK(BM_Enemies)->Name("Frame/enemies")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Quiet(benchmark::State& state) {
  Engine engine;
  BuildLevel(engine, 0);
  RunFrames(state, engine, true, "quiet");
}
BENCHMARK(BM_Quiet)->Name("Frame/quiet")->Unit(benchmark::kMillisecond)->UseRealTime();

// The screenshot test's wave-3 frame: the script played as the desktop program's scripted run plays
// it (seed 1, taps in 1080 x 1920 pixels, a fixed 1/60 s), its last frames drawn (ball trails are
// made of the frames before).
void BuildWave3(Engine& engine) {
  constexpr double kSeconds = 54, kDt = 1.0 / 60;
  auto text = sim::ReadScriptText(HS_SCRIPTS_DIR "/wave3.jsonl");
  std::variant<std::vector<sim::ScriptAction>, sim::ScriptError> parsed =
      std::holds_alternative<std::string>(text) ? sim::ParseScript(std::get<std::string>(text), "wave3.jsonl")
                                                : std::get<sim::ScriptError>(text);
  if (auto* err = std::get_if<sim::ScriptError>(&parsed)) {
    std::fprintf(stderr, "render_bench: %s\n", err->message.c_str());
    std::exit(1);
  }
  engine.random().Seed(1);
  engine.input().SetScreenSize(1080, 1920);
  game::GameSetup setup;
  setup.content = Content();
  game::InstallGame(engine, setup);
  sim::ScriptPlayer player(std::get<std::vector<sim::ScriptAction>>(std::move(parsed)));
  Gl& gl = Gl::Get();
  gl.target->Bind();
  const auto frames = static_cast<int64_t>(kSeconds / kDt + 1e-6);
  for (int64_t frame = 0; frame < frames; ++frame) {
    player.Feed(engine, static_cast<double>(frame) * kDt, frame + 1);
    engine.Step(static_cast<float>(kDt));
    if (frame >= frames - 12) gl.renderer->Render(engine, {0, 0, kWidth, kHeight}, kWidth, kHeight);
  }
}

void BM_Wave3(benchmark::State& state) {
  Engine engine;
  BuildWave3(engine);
  RunFrames(state, engine, false, "wave3");
}
BENCHMARK(BM_Wave3)->Name("Frame/wave3")->Unit(benchmark::kMillisecond)->UseRealTime();

// What a player does between frames so that the level plays on: starts it, and picks the first
// card whenever cards are dealt (the game waits, time stopped, until one is).
void KeepPlaying(Engine& engine) {
  game::GameManager* gm = game::GameManager::Existing(engine);
  if (!gm) return;
  if (gm->gameStatus == game::GameManager::GameStatus::MENU) gm->StartGame();
  if (engine.clock().timeScale() == 0) (void)game::ClickButton(engine, "Card0");
}

[[nodiscard]] bool LevelOver(Engine& engine) {
  const game::GameManager* gm = game::GameManager::Existing(engine);
  return !gm || gm->gameStatus == game::GameManager::GameStatus::FINISH ||
         gm->gameStatus == game::GameManager::GameStatus::SUCCESS || gm->gameStatus == game::GameManager::GameStatus::FAIL;
}

void BM_PlayedLevel(benchmark::State& state) {
  Gl& gl = Gl::Get();
  gl.target->Bind();
  constexpr int kMenuFrames = 120;        // the level's menu, two seconds before play is started
  constexpr int kMaxFrames = 60 * 60 * 10;  // a level that has not ended after ten minutes of play
  uint64_t frames = 0, stepAllocs = 0, renderAllocs = 0, renderAllocFrames = 0, renderMax = 0;
  uint64_t menuAllocs = 0, driverAllocs = 0;
  bench::AttributeAllocations(true);
  for (auto _ : state) {
    Engine engine;
    BuildLevel(engine, 0);
    const uint64_t menu0 = bench::Allocations();
    for (int i = 0; i < kMenuFrames; ++i) {
      engine.Step(1.0f / 60);
      gl.renderer->Render(engine, {0, 0, kWidth, kHeight}, kWidth, kHeight);
      glFinish();
    }
    menuAllocs += bench::Allocations() - menu0;
    const uint64_t driver0 = bench::ForeignAllocations();
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      KeepPlaying(engine);
      const uint64_t a0 = bench::Allocations();
      engine.Step(1.0f / 60);
      const uint64_t a1 = bench::Allocations();
      gl.renderer->Render(engine, {0, 0, kWidth, kHeight}, kWidth, kHeight);
      const uint64_t a2 = bench::Allocations();
      glFinish();
      ++frames;
      stepAllocs += a1 - a0;
      renderAllocs += a2 - a1;
      renderAllocFrames += a2 != a1;
      renderMax = std::max(renderMax, a2 - a1);
      if (LevelOver(engine)) break;
    }
    driverAllocs += bench::ForeignAllocations() - driver0;
  }
  bench::AttributeAllocations(false);
  const auto n = static_cast<double>(frames);
  const auto runs = static_cast<double>(state.iterations());
  state.counters["frames"] = n / runs;
  state.counters["step_allocs_per_frame"] = static_cast<double>(stepAllocs) / n;
  state.counters["render_allocs_per_frame"] = static_cast<double>(renderAllocs) / n;
  state.counters["render_alloc_frames"] = static_cast<double>(renderAllocFrames) / runs;
  state.counters["render_max_allocs"] = static_cast<double>(renderMax);
  state.counters["menu_allocs"] = static_cast<double>(menuAllocs) / runs;
  state.counters["driver_allocs_per_frame"] = static_cast<double>(driverAllocs) / n;
  WriteShot("played");
}
BENCHMARK(BM_PlayedLevel)->Name("Play/level")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
