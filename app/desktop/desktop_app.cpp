#include "app/desktop/desktop_app.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

#include "app/desktop/desktop_options.h"
#include "app/desktop/script_feed.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/store/save_dir.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <nlohmann/json.hpp>

namespace hs::desktop {

namespace {

constexpr float kAspect = 9.0f / 16.0f;  // portrait, width over height
constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "hoopsiege: %s\n", message.c_str());
  return status;
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The largest 9:16 rectangle centred in the framebuffer: the rest is the letterbox.
render::Viewport Letterbox(int fbWidth, int fbHeight) {
  render::Viewport v;
  if (static_cast<float>(fbWidth) / static_cast<float>(std::max(fbHeight, 1)) > kAspect) {
    v.height = fbHeight;
    v.width = std::max(1, static_cast<int>(static_cast<float>(fbHeight) * kAspect + 0.5f));
  } else {
    v.width = fbWidth;
    v.height = std::max(1, static_cast<int>(static_cast<float>(fbWidth) / kAspect + 0.5f));
  }
  v.x = (fbWidth - v.width) / 2;
  v.y = (fbHeight - v.height) / 2;
  return v;
}

std::optional<Key> MapKey(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return static_cast<Key>(static_cast<int>(Key::Num0) + key - GLFW_KEY_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return static_cast<Key>(static_cast<int>(Key::F1) + key - GLFW_KEY_F1);
  switch (key) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_TAB: return Key::Tab;
    default: return std::nullopt;
  }
}

struct Loaded {
  std::shared_ptr<const game::GameContent> content;
  std::vector<unsigned char> font;
};

std::variant<Loaded, std::string> LoadAssets(const std::string& contentDir) {
  auto loaded = game::LoadContent(contentDir);
  if (auto* err = std::get_if<game::ContentError>(&loaded)) return "bad content: " + err->message;
  Loaded out;
  out.content = std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
  out.font = ReadFile(std::filesystem::path(contentDir) / kFontFile);
  if (out.font.empty()) return "cannot read the font " + (std::filesystem::path(contentDir) / kFontFile).string();
  return out;
}

GLFWwindow* OpenWindow(int width, int height, bool visible, GLFWmonitor* monitor) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);         // high-DPI screens get a larger window
  glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);  // and a framebuffer at full resolution
  glfwWindowHint(GLFW_SAMPLES, visible ? 4 : 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* w = glfwCreateWindow(width, height, "Hoop Siege", monitor, nullptr);
  if (!w && visible) {
    // Some drivers refuse multisampling; try once without.
    glfwWindowHint(GLFW_SAMPLES, 0);
    w = glfwCreateWindow(width, height, "Hoop Siege", monitor, nullptr);
  }
  return w;
}

// ---- the window ---------------------------------------------------------------------------------

struct WindowState {
  Engine* engine = nullptr;
  AudioBackend* audio = nullptr;
  render::Viewport viewport;
  bool focused = true;
  bool iconified = false;
  bool fullscreen = false;
  bool showFps = false;
  bool pointerDown = false;
  int windowedX = 100, windowedY = 100, windowedW = 540, windowedH = 960;
};

// A cursor position (window coordinates) as a pixel of the game's screen.
Vec2 ToScreen(GLFWwindow* window, const WindowState& s, double x, double y) {
  int ww = 1, wh = 1, fw = 1, fh = 1;
  glfwGetWindowSize(window, &ww, &wh);
  glfwGetFramebufferSize(window, &fw, &fh);
  const double sx = static_cast<double>(fw) / std::max(ww, 1), sy = static_cast<double>(fh) / std::max(wh, 1);
  // GL viewports count from the bottom; the cursor and the game from the top.
  const double top = fh - (s.viewport.y + s.viewport.height);
  return {static_cast<float>(x * sx - s.viewport.x), static_cast<float>(y * sy - top)};
}

void ToggleFullscreen(GLFWwindow* window, WindowState& s) {
  if (!s.fullscreen) {
    glfwGetWindowPos(window, &s.windowedX, &s.windowedY);
    glfwGetWindowSize(window, &s.windowedW, &s.windowedH);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(window, nullptr, s.windowedX, s.windowedY, s.windowedW, s.windowedH, GLFW_DONT_CARE);
  }
  s.fullscreen = !s.fullscreen;
}

void InstallCallbacks(GLFWwindow* window) {
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    s->engine->input().QueuePointerMove(ToScreen(w, *s, x, y));
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const Vec2 p = ToScreen(w, *s, x, y);
    if (action == GLFW_PRESS) {
      s->engine->input().QueuePointerDown(p);
      s->pointerDown = true;
    } else if (action == GLFW_RELEASE && s->pointerDown) {
      s->engine->input().QueuePointerUp(p);
      s->pointerDown = false;
    }
  });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (action == GLFW_REPEAT) return;
    const bool down = action == GLFW_PRESS;
    // The window's own keys.
    if (down && key == GLFW_KEY_F11) {
      ToggleFullscreen(w, *s);
      return;
    }
    if (down && key == GLFW_KEY_ESCAPE && s->fullscreen) {
      ToggleFullscreen(w, *s);
      return;
    }
    if (down && key == GLFW_KEY_F3) s->showFps = !s->showFps;
    if (down && key == GLFW_KEY_M && s->audio) s->audio->SetMuted(!s->audio->muted());
    if (auto k = MapKey(key)) s->engine->input().QueueKey(*k, down);
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    s->focused = focused == GLFW_TRUE;
    // A finger cannot stay down on a window that went to the background.
    if (!s->focused && s->pointerDown) {
      s->engine->input().QueuePointerUp(s->engine->input().pointerPosition());
      s->pointerDown = false;
    }
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    static_cast<WindowState*>(glfwGetWindowUserPointer(w))->iconified = iconified == GLFW_TRUE;
  });
}

int RunWindow(const DesktopOptions& o, const Loaded& assets, const char* version) {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  int height = o.height, width = o.width;
  if (!width || !height) {
    // 85 % of the screen's height, in screen units (the content scale is applied by GLFW).
    float scaleY = 1;
    if (monitor) glfwGetMonitorContentScale(monitor, nullptr, &scaleY);
    height = mode ? static_cast<int>(static_cast<float>(mode->height) * 0.85f / std::max(scaleY, 1.0f)) : 960;
    width = static_cast<int>(static_cast<float>(height) * kAspect);
  }
  GLFWwindow* window = OpenWindow(width, height, true, nullptr);
  if (!window) return Fail("cannot open a window with OpenGL ES 3.0", 1);
  glfwSetWindowAspectRatio(window, GLFW_DONT_CARE, GLFW_DONT_CARE);
  glfwMakeContextCurrent(window);

  std::string error;
  auto renderer = render::Renderer::Create(assets.font, error);
  if (!renderer) {
    glfwDestroyWindow(window);
    return Fail("renderer: " + error, 1);
  }

  Engine engine;
  engine.random().Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  game::GameSetup setup;
  setup.content = assets.content;
  setup.saveDir = ResolveSaveDir(o.saveDir).string();
  setup.audioBackend = [] {
    return CreateOpenALAudioBackend([](std::string_view m) {
      std::fprintf(stderr, "hoopsiege: no sound: %.*s\n", static_cast<int>(m.size()), m.data());
    });
  };
  game::InstallGame(engine, setup);
  AudioSystem* audio = engine.GetSystem<AudioSystem>();

  WindowState state;
  state.engine = &engine;
  state.audio = audio ? &audio->backend() : nullptr;
  state.showFps = o.showFps;
  glfwSetWindowUserPointer(window, &state);
  InstallCallbacks(window);
  if (o.fullscreen) ToggleFullscreen(window, state);
  std::printf("hoopsiege %s: M mutes, F11 full screen, F3 frame rate\n", version);

  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  double fpsWindow = 0, renderMs = 0;
  int fpsFrames = 0;
  std::string fpsText;
  int swapInterval = -1;
  while (!glfwWindowShouldClose(window) && !engine.quitRequested()) {
    const bool running = state.focused && !state.iconified;
    if (running) glfwPollEvents();
    else glfwWaitEventsTimeout(0.25);  // paused: no busy loop while in the background

    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window, &fw, &fh);
    state.viewport = Letterbox(fw, fh);
    engine.input().SetScreenSize(state.viewport.width, state.viewport.height);

    const auto now = clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // In the background the engine does not advance at all: timers, waves and tweens hold.
    if (running) engine.Step(static_cast<float>(dt));

    const auto renderStart = clock::now();
    renderer->SetOverlayText(state.showFps ? fpsText : std::string());
    renderer->Render(engine, state.viewport, fw, fh);
    renderMs += std::chrono::duration<double, std::milli>(clock::now() - renderStart).count();

    // The game asks for its frame rate and vertical sync; honour both.
    const int wanted = engine.clock().vSyncCount > 0 ? engine.clock().vSyncCount : 0;
    if (wanted != swapInterval) {
      glfwSwapInterval(wanted);
      swapInterval = wanted;
    }
    glfwSwapBuffers(window);
    const int fps = engine.clock().targetFrameRate;
    if (wanted == 0 && fps > 0) {
      const auto next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }

    fpsWindow += dt;
    ++fpsFrames;
    if (fpsWindow >= 0.5) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%.0f fps  %.1f ms draw  %d calls", fpsFrames / fpsWindow, renderMs / fpsFrames,
                    renderer->stats().drawCalls);
      fpsText = buf;
      fpsWindow = 0;
      renderMs = 0;
      fpsFrames = 0;
    }
  }
  engine.Shutdown();
  renderer.reset();
  glfwDestroyWindow(window);
  return 0;
}

// ---- scripted runs ------------------------------------------------------------------------------

std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

int RunScripted(const DesktopOptions& o, const Loaded& assets) {
  std::vector<sim::ScriptAction> actions;
  if (o.script) {
    auto text = ReadText(*o.script);
    if (!text) return Fail("cannot read script '" + *o.script + "'", 2);
    auto parsed = sim::ParseScript(*text, *o.script);
    if (auto* err = std::get_if<sim::ScriptError>(&parsed)) return Fail("bad script: " + err->message, 2);
    actions = std::get<std::vector<sim::ScriptAction>>(std::move(parsed));
  }
  const int width = o.width ? o.width : 540, height = o.height ? o.height : 960;
  GLFWwindow* window = OpenWindow(64, 64, false, nullptr);
  if (!window) return Fail("cannot make an OpenGL ES 3.0 context (is DISPLAY set?)", 1);
  glfwMakeContextCurrent(window);
  std::string error;
  auto renderer = render::Renderer::Create(assets.font, error);
  if (!renderer) return Fail("renderer: " + error, 1);
  render::OffscreenTarget target(width, height);
  if (!target.ok()) return Fail("cannot make an offscreen image of that size", 1);

  // A fresh save unless one is given, so a scripted run always starts from the same place.
  std::string saveDir;
  if (o.saveDir) {
    saveDir = *o.saveDir;
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "hoopsiege-shot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return Fail("cannot make a temporary save directory", 1);
    saveDir = pattern;
  }

  // A picture 9:16 or wider gets the window's letterbox; a taller one (a phone's, up to 9:21) is
  // filled, as the browser fills such a phone, with the game's screen given its shape.
  const bool tall = static_cast<float>(width) / static_cast<float>(height) < kAspect;
  const int screenHeight = tall ? static_cast<int>(1080.0f * static_cast<float>(height) / static_cast<float>(width) + 0.5f) : 1920;
  Engine engine;
  engine.random().Seed(o.seed);
  // The script's taps are pixels of the headless program's 1080 x 1920 screen (1080 wide and taller
  // for a taller picture).
  engine.input().SetScreenSize(1080, screenHeight);
  game::GameSetup setup;
  setup.content = assets.content;
  setup.saveDir = saveDir;
  game::InstallGame(engine, setup);

  ScriptFeed feed(std::move(actions));
  const double limit = o.seconds.value_or(o.script ? 600.0 : 3.0);
  constexpr double kDt = 1.0 / 60;
  const render::Viewport vp = tall ? render::Viewport{0, 0, width, height} : Letterbox(width, height);
  std::vector<double> times;
  int64_t frame = 0;
  const int64_t lastFrame = static_cast<int64_t>(limit / kDt + 1e-6);
  std::vector<double> drawTimes;
  for (; frame < lastFrame && !engine.quitRequested(); ++frame) {
    const auto start = std::chrono::steady_clock::now();
    feed.Feed(engine, static_cast<double>(frame) * kDt);
    engine.Step(static_cast<float>(kDt));
    // Draw every frame when measuring; otherwise only the last few (ball trails need them).
    if (o.bench || frame >= lastFrame - 12) {
      target.Bind();
      const auto drawStart = std::chrono::steady_clock::now();
      renderer->Render(engine, vp, width, height);
      glFinish();  // the frame is only done when the rasteriser is
      const auto end = std::chrono::steady_clock::now();
      if (o.bench) {
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        drawTimes.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
      }
    }
  }
  if (o.screenshot) {
    target.Bind();
    renderer->Render(engine, vp, width, height);
    const auto pixels = render::ReadPixels(0, 0, width, height);
    if (!render::WritePng(*o.screenshot, width, height, pixels)) return Fail("cannot write " + *o.screenshot, 1);
  }
  if (o.layout && !WriteLayout(engine, *o.layout, static_cast<float>(vp.width) / 1080.0f, static_cast<float>(vp.x),
                               static_cast<float>(height - vp.y - vp.height)))
    return Fail("cannot write " + *o.layout, 1);
  const render::FrameStats& st = renderer->stats();
  std::printf("frame %lld: %d draw calls, %d mesh parts, %d shadows, %d particles, %d HUD quads\n",
              static_cast<long long>(frame), st.drawCalls, st.meshInstances, st.shadows, st.particles, st.uiQuads);
  if (o.bench && !times.empty()) {
    // The last 10 seconds are the scene being measured; earlier frames are the run-up to it.
    auto report = [&](const char* what, const std::vector<double>& all) {
      const size_t keep = std::min<size_t>(all.size(), 600);
      std::vector<double> tail(all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
      std::sort(tail.begin(), tail.end());
      std::printf("%s over the last %zu frames at %dx%d: median %.2f ms, 95th percentile %.2f ms\n", what, keep, width,
                  height, tail[tail.size() / 2], tail[tail.size() * 95 / 100]);
    };
    report("frame time (step + draw)", times);
    report("draw time", drawTimes);
  }
  engine.Shutdown();
  renderer.reset();
  glfwDestroyWindow(window);
  return 0;
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args, const std::string& defaultContentDir, const char* version) {
  auto parsed = ParseDesktopOptions(args);
  if (auto* err = std::get_if<DesktopOptionError>(&parsed)) return Fail(err->message, 2);
  const DesktopOptions o = std::get<DesktopOptions>(parsed);
  if (o.help) {
    std::fputs(DesktopUsage(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("hoopsiege %s\n", version);
    return 0;
  }
  auto assets = LoadAssets(o.content.value_or(defaultContentDir));
  if (auto* err = std::get_if<std::string>(&assets)) return Fail(*err, 2);

  glfwSetErrorCallback([](int, const char* description) { std::fprintf(stderr, "hoopsiege: window: %s\n", description); });
  if (!glfwInit()) return Fail("no display to open a window on (set DISPLAY, or run `hoopsiege sim`)", 1);
  const int status = o.scripted() ? RunScripted(o, std::get<Loaded>(assets)) : RunWindow(o, std::get<Loaded>(assets), version);
  glfwTerminate();
  return status;
}

}  // namespace hs::desktop
