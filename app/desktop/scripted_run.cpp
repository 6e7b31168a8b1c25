// scripted_run.cpp: a script played by the desktop program and drawn.
//
// As `hoopsiege sim` plays it (the same ScriptPlayer, the recording's seed, starting save and frame
// times, else 1/60 s frames), with the renderer: offscreen into a picture of --size (the last frames
// only, or every frame with --bench), or in a window at the script's own pace with --watch. At the
// end the last frame goes to --screenshot, where each HUD graphic went to --layout, the frame times
// are reported with --bench, and a replayed recording gets the verdict every replay gets
// (app/sim/replay_check.h). No shell: the script is the player.
#include "app/desktop/glfw_window.h"  // first: GLFW with the ES 3 header

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/common/screen_fit.h"
#include "app/common/stop_signal.h"
#include "app/desktop/desktop_runs.h"
#include "app/sim/fresh_save_dir.h"
#include "app/sim/outcome.h"
#include "app/sim/replay_check.h"
#include "app/sim/script.h"
#include "app/sim/script_player.h"
#include "app/sim/starting_save.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <nlohmann/json.hpp>

namespace hs::desktop {

namespace {

using clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;

// Every HUD graphic drawn in this frame, in draw order, with its rectangle in image pixels.
bool WriteLayout(Engine& engine, const std::string& path, float scale, float left, float top) {
  nlohmann::json out = nlohmann::json::array();
  for (Graphic* g : UISystem::Install(engine).DrawOrder()) {
    const RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    const Rect r = rt->ScreenRect();
    const Color c = g->color();
    nlohmann::json e = {{"path", g->gameObject().Path()},
                        {"rect", {left + r.x * scale, top + r.y * scale, r.w * scale, r.h * scale}},
                        {"color", {c.r, c.g, c.b, g->EffectiveAlpha()}}};
    if (const auto* label = dynamic_cast<const Label*>(g)) {
      e["kind"] = "label";
      e["text"] = label->text();
    } else if (const auto* image = dynamic_cast<const Image*>(g)) {
      e["kind"] = "image";
      e["sprite"] = std::string(UISystem::Install(engine).sprites().Name(image->sprite()));
      e["fill"] = image->fillAmount();
    }
    out.push_back(std::move(e));
  }
  std::ofstream f(path);
  f << out.dump(1) << "\n";
  return static_cast<bool>(f);
}

// The median and 95th percentile of the last 10 seconds: the scene being measured; earlier frames
// are the run-up to it.
void ReportTail(const char* what, const std::vector<double>& all, int width, int height) {
  const size_t keep = std::min<size_t>(all.size(), 600);
  std::vector<double> tail(all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
  std::sort(tail.begin(), tail.end());
  std::printf("%s over the last %zu frames at %dx%d: median %.2f ms, 95th percentile %.2f ms\n", what, keep, width,
              height, tail[tail.size() / 2], tail[tail.size() * 95 / 100]);
}

// The whole run's longest frame against its median: a stall (a save, a load) shows here even when
// it falls before the last 600 frames.
void ReportLongest(const std::vector<double>& times) {
  const auto longest = std::max_element(times.begin(), times.end());
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::printf("longest frame over all %zu frames: %.2f ms (frame %lld), %.2f x their median %.2f ms\n", times.size(),
              *longest, static_cast<long long>(longest - times.begin() + 1), *longest / median, median);
}

// The picture a scripted run draws, and the game's screen in it.
struct Picture {
  int width = 540, height = 960;
  int screenHeight = 1920;  // the game's screen is 1080 wide and this high
  render::Viewport area;
};

// A picture 9:16 or wider gets the window's letterbox; a taller one (a phone's, up to 9:21) is
// filled, as the browser fills such a phone, with the game's screen given its shape.
Picture PictureOf(const DesktopOptions& o) {
  Picture p;
  if (o.width) p.width = o.width;
  if (o.height) p.height = o.height;
  const bool tall = static_cast<float>(p.width) / static_cast<float>(p.height) < frontend::kGameAspect;
  if (tall) p.screenHeight = static_cast<int>(1080.0f * static_cast<float>(p.height) / static_cast<float>(p.width) + 0.5f);
  p.area = frontend::Column(p.width, p.height);
  return p;
}

// The last frame to play: the recording's own frames, else --seconds (or a default) of 1/60 s.
int64_t LastFrame(const DesktopOptions& o, const sim::ReplaySetup& replay) {
  const double limit = o.seconds.value_or(replay.HasFrames() ? 1e300 : (o.script ? 600.0 : 3.0));
  if (!replay.HasFrames()) return static_cast<int64_t>(std::min(limit, 1e12) / kDt + 1e-6);
  // The recording's own frames, cut short by --seconds.
  const auto planned = static_cast<int64_t>(replay.frameTimes.size());
  int64_t last = 0;
  double t = 0;
  while (last < planned && t < limit - 1e-9) t += static_cast<double>(replay.frameTimes[static_cast<size_t>(last++)]);
  return last;
}

// The game as the script plays it, drawn by its renderer.
class ScriptedRun {
 public:
  ScriptedRun(const DesktopOptions& o, GLFWwindow* window, render::Renderer& renderer, const Picture& picture,
              render::OffscreenTarget& target)
      : o_(o), window_(window), renderer_(renderer), picture_(picture), target_(target) {}

  // Installs the game on `saveDir`, plays the script and reports; the exit status.
  int Run(const DesktopAssets& assets, const std::string& saveDir, sim::LoadedScript script);

 private:
  void Play(std::vector<sim::ScriptAction> actions);
  [[nodiscard]] bool Watch(float dt, clock::time_point start);
  void DrawOffscreen(int64_t frame, int64_t lastFrame, clock::time_point start);
  [[nodiscard]] int Finish();
  void DrawPicture() {
    target_.Bind();
    renderer_.Render(engine_, picture_.area, picture_.width, picture_.height);
  }

  const DesktopOptions& o_;
  GLFWwindow* window_;
  render::Renderer& renderer_;
  const Picture& picture_;
  render::OffscreenTarget& target_;
  Engine engine_;
  sim::AnalyticsLog analytics_;
  sim::ReplaySetup replay_;
  int64_t frames_ = 0;  // played
  std::vector<double> times_, drawTimes_;  // --bench: each frame's, and its draw's, in milliseconds
};

int ScriptedRun::Run(const DesktopAssets& assets, const std::string& saveDir, sim::LoadedScript script) {
  replay_ = std::move(script.replay);
  engine_.random().Seed(replay_.seed.value_or(o_.seed));
  // The script's taps are pixels of the headless program's 1080 x 1920 screen (1080 wide and taller
  // for a taller picture; a recording says which screen it had).
  engine_.input().SetScreenSize(1080, picture_.screenHeight);
  game::GameSetup setup;
  setup.content = assets.content;
  setup.saveDir = saveDir;
  game::InstallGame(engine_, setup);
  analytics_.Attach(engine_);
  Play(std::move(script.actions));
  const int status = Finish();
  engine_.Shutdown();
  // Progress the disk still refuses at quit is lost: the store's line says so, and so does the status.
  if (!engine_.store().Close()) return 1;
  return status;
}

void ScriptedRun::Play(std::vector<sim::ScriptAction> actions) {
  sim::ScriptPlayer feed(std::move(actions));
  const int64_t lastFrame = LastFrame(o_, replay_);
  const bool recorded = replay_.HasFrames();
  double now = 0;
  for (; frames_ < lastFrame && !engine_.quitRequested() && !frontend::StopRequested(); ++frames_) {
    const auto start = clock::now();
    const float dt = recorded ? replay_.frameTimes[static_cast<size_t>(frames_)] : static_cast<float>(kDt);
    feed.Feed(engine_, now, frames_ + 1);
    engine_.Step(dt);
    now = recorded ? now + static_cast<double>(dt) : static_cast<double>(frames_ + 1) * kDt;
    if (o_.watch) {
      if (!Watch(dt, start)) break;
      continue;
    }
    DrawOffscreen(frames_, lastFrame, start);
  }
}

// --watch: the frame in the window, held for its own time; false once the window is closed.
bool ScriptedRun::Watch(float dt, clock::time_point start) {
  if (glfwWindowShouldClose(window_)) return false;
  glfwPollEvents();
  int fw = 1, fh = 1;
  glfwGetFramebufferSize(window_, &fw, &fh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_.Render(engine_, frontend::Letterbox(fw, fh), fw, fh);
  glfwSwapBuffers(window_);
  std::this_thread::sleep_until(start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt)));
  return true;
}

// Every frame is drawn when measuring; otherwise only the last few (ball trails need them).
void ScriptedRun::DrawOffscreen(int64_t frame, int64_t lastFrame, clock::time_point start) {
  if (!o_.bench && frame < lastFrame - 12) return;
  target_.Bind();
  const auto drawStart = clock::now();
  renderer_.Render(engine_, picture_.area, picture_.width, picture_.height);
  glFinish();  // the frame is only done when the rasteriser is
  const auto end = clock::now();
  if (!o_.bench) return;
  times_.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  drawTimes_.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
}

// The run's outputs and the replay's verdict.
int ScriptedRun::Finish() {
  const Picture& p = picture_;
  if (o_.screenshot) {
    DrawPicture();
    if (!render::WritePng(*o_.screenshot, p.width, p.height, render::ReadPixels(0, 0, p.width, p.height)))
      return Fail("cannot write " + *o_.screenshot, 1);
  }
  if (o_.layout && !WriteLayout(engine_, *o_.layout, static_cast<float>(p.area.width) / 1080.0f, static_cast<float>(p.area.x),
                                static_cast<float>(p.height - p.area.y - p.area.height)))
    return Fail("cannot write " + *o_.layout, 1);
  const render::FrameStats& st = renderer_.stats();
  std::printf("frame %lld: %d draw calls, %d mesh parts, %d shadows, %d particles, %d HUD quads\n",
              static_cast<long long>(frames_), st.drawCalls, st.meshInstances, st.shadows, st.particles, st.uiQuads);
  if (o_.bench && !times_.empty()) {
    ReportTail("frame time (step + draw)", times_, p.width, p.height);
    ReportTail("draw time", drawTimes_, p.width, p.height);
    ReportLongest(times_);
  }
  return sim::ReportReplay("hoopsiege", replay_, engine_, analytics_);
}

// The GL side of the run: the renderer, the offscreen picture, the save folder.
int DrawScripted(const DesktopOptions& o, GLFWwindow* window, const Picture& picture, const DesktopAssets& assets,
                 sim::LoadedScript script) {
  std::string error;
  auto renderer = render::Renderer::Create(assets.font, error);
  if (!renderer) return Fail("renderer: " + error, 1);
  render::OffscreenTarget target(picture.width, picture.height);
  if (!target.ok()) return Fail("cannot make an offscreen image of that size", 1);
  renderer->SetRenderScale(o.renderScale.value_or(1.0f));
  // A fresh save unless one is given, so a scripted run always starts from the same place; made
  // only when no folder is given, and gone when this function returns.
  std::optional<sim::FreshSaveDir> fresh;
  if (!o.saveDir) fresh.emplace("hoopsiege-shot");
  const std::string saveDir = o.saveDir ? *o.saveDir : fresh->path();
  if (saveDir.empty()) return Fail("cannot make a temporary save directory", 1);
  if (script.replay.save) {
    if (std::string why = sim::WriteStartingSave(saveDir, *script.replay.save); !why.empty()) return Fail(why, 2);
  }
  ScriptedRun run(o, window, *renderer, picture, target);
  return run.Run(assets, saveDir, std::move(script));
}

}  // namespace

int RunScripted(const DesktopOptions& o, const DesktopAssets& assets) {
  sim::LoadedScript script;
  if (o.script) {
    auto read = sim::LoadScript(*o.script);
    if (auto* err = std::get_if<sim::ScriptError>(&read)) return Fail(err->message, 2);
    script = std::get<sim::LoadedScript>(std::move(read));
  }
  if (script.replay.seed && o.seedGiven) return Fail("the script sets its own seed; leave out --seed", 2);
  const Picture picture = PictureOf(o);
  // Watching shows the run in a window at its own pace; otherwise it is drawn offscreen.
  GLFWwindow* window = o.watch ? OpenWindow(picture.width, picture.height, true) : OpenWindow(64, 64, false);
  if (!window) return Fail("cannot make an OpenGL ES 3.0 context (is DISPLAY set?)", 1);
  glfwMakeContextCurrent(window);
  const int status = DrawScripted(o, window, picture, assets, std::move(script));
  glfwDestroyWindow(window);
  return status;
}

}  // namespace hs::desktop
