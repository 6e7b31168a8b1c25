#include "app/desktop/desktop_app.h"

// The window's GL is OpenGL ES 3 (the renderer's), so GLFW brings in the ES 3 header.
#define GLFW_INCLUDE_ES3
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

#include "app/common/about.h"
#include "app/common/dynamic_resolution.h"
#include "app/common/icon_art.h"
#include "app/common/pictures_dir.h"
#include "app/common/stop_signal.h"
#include "app/desktop/desktop_options.h"
#include "app/shell/deferred_audio.h"
#include "app/shell/shell.h"
#include "app/sim/fresh_save_dir.h"
#include "app/sim/outcome.h"
#include "app/sim/script_player.h"
#include "app/sim/starting_save.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/render/gl_context.h"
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

using clock = std::chrono::steady_clock;

constexpr float kAspect = 9.0f / 16.0f;  // portrait, width over height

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

// The content, and the HUD font as the build baked it (tools/font_bake): no glyph work at start-up.
std::variant<Loaded, std::string> LoadAssets(const std::string& contentDir, const std::filesystem::path& fontFile) {
  auto loaded = game::LoadContent(contentDir);
  if (auto* err = std::get_if<game::ContentError>(&loaded)) return "bad content: " + err->message;
  Loaded out;
  out.content = std::make_shared<const game::GameContent>(std::get<game::GameContent>(std::move(loaded)));
  out.font = ReadFile(fontFile);
  if (out.font.empty())
    return "cannot read the baked font " + fontFile.string() + " (installed beside the content; in a build tree, build the hs_baked_font target)";
  return out;
}

// The sound device, or silence (after one line saying why) when there is none.
std::unique_ptr<AudioBackend> OpenSound() {
  return CreateOpenALAudioBackend([](std::string_view msg) {
    std::fprintf(stderr, "hoopsiege: %.*s\n", static_cast<int>(msg.size()), msg.data());
  });
}

// The window's icon, drawn at the sizes window managers ask for most (GLFW hands them all over).
// Wayland has no such call: GLFW reports an error there, kept off the terminal since nothing is
// wrong (the compositor shows the desktop file's icon instead).
void SetWindowIcon(GLFWwindow* window) {
  constexpr int kSizes[] = {16, 32, 48, 64};
  std::vector<std::vector<uint8_t>> pixels;
  std::vector<GLFWimage> images;
  for (int size : kSizes) pixels.push_back(frontend::DrawIcon(size));
  for (size_t i = 0; i < pixels.size(); ++i) images.push_back({kSizes[i], kSizes[i], pixels[i].data()});
  const GLFWerrorfun report = glfwSetErrorCallback(nullptr);
  glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
  glfwSetErrorCallback(report);
}

GLFWwindow* OpenWindow(int width, int height, bool visible, GLFWmonitor* monitor) {
  glfwDefaultWindowHints();
  // The X window's class is the desktop entry's StartupWMClass, so that a dock matches the two.
  glfwWindowHintString(GLFW_X11_CLASS_NAME, "hoopsiege");
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "hoopsiege");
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
  shell::Shell* shell = nullptr;
  render::Viewport viewport;
  bool fullscreen = false;
  bool showFps = false;
  bool pointerDown = false;
  bool screenshotPending = false;  // F12: the next frame is also written to a PNG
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

// Every input goes through the shell, which pauses, mutes, records and passes the rest to the game.
void InstallCallbacks(GLFWwindow* window) {
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    s->shell->PointerMove(ToScreen(w, *s, x, y));
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const Vec2 p = ToScreen(w, *s, x, y);
    if (action == GLFW_PRESS) {
      s->shell->PointerDown(p);
      s->pointerDown = true;
    } else if (action == GLFW_RELEASE && s->pointerDown) {
      s->shell->PointerUp(p);
      s->pointerDown = false;
    }
  });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (action == GLFW_REPEAT) return;
    const bool down = action == GLFW_PRESS;
    // The window's own keys.
    if (key == GLFW_KEY_F11 || key == GLFW_KEY_F3 || key == GLFW_KEY_F12) {
      if (down && key == GLFW_KEY_F11) ToggleFullscreen(w, *s);
      if (down && key == GLFW_KEY_F3) s->showFps = !s->showFps;
      if (down && key == GLFW_KEY_F12) s->screenshotPending = true;
      return;
    }
    const auto k = MapKey(key);
    if (!k) return;
    // Escape and P open and close the pause overlay; F11 alone switches full screen.
    s->shell->Key(*k, down);
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (focused == GLFW_TRUE) return;
    s->shell->FocusLost();  // in play: pauses, and lifts a finger left down
    if (s->shell->paused()) s->pointerDown = false;
  });
  glfwSetWindowIconifyCallback(window, [](GLFWwindow* w, int iconified) {
    auto* s = static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (iconified == GLFW_TRUE) s->shell->FocusLost();
  });
}

// The recording's file: every line is on disk once written, so a crash keeps all but the last second.
class RecordFile {
 public:
  explicit RecordFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~RecordFile() {
    if (file_) std::fclose(file_);
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  [[nodiscard]] bool ok() const noexcept { return file_ != nullptr; }
  bool Write(std::string_view lines) {
    return std::fwrite(lines.data(), 1, lines.size(), file_) == lines.size() && std::fflush(file_) == 0;
  }
  bool Close() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }

 private:
  std::FILE* file_;
};

// F12's pictures go to the user's pictures folder (pictures_dir.h), else into screenshots/ of the
// game's data folder, where the save lives (the working folder only when there is no home folder).
std::filesystem::path ScreenshotFolder(const std::string& saveDir) {
  return frontend::PicturesDir(saveDir.empty() ? std::filesystem::path(".") : std::filesystem::path(saveDir) / "screenshots");
}

// F12: the window's picture into hoopsiege-shot-N.png of `folder` (the first free N).
void SaveWindowShot(const std::filesystem::path& folder, int width, int height) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path file;
  for (int n = 1; n < 10000; ++n) {
    file = folder / ("hoopsiege-shot-" + std::to_string(n) + ".png");
    if (!std::filesystem::exists(file, ec)) break;
  }
  if (render::WritePng(file.string(), width, height, render::ReadPixels(0, 0, width, height)))
    std::printf("screenshot saved to %s\n", file.c_str());
  else
    std::fprintf(stderr, "hoopsiege: cannot write the screenshot %s\n", file.c_str());
}

int RunWindow(const DesktopOptions& o, const Loaded& assets, const char* version, clock::time_point started) {
  std::unique_ptr<RecordFile> record;
  if (o.record) {
    record = std::make_unique<RecordFile>(*o.record);
    if (!record->ok()) return Fail("--record: cannot write '" + *o.record + "'", 2);
  }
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

  // The first frame (the loading screen) needs only the HUD; the scene's programs and the sound
  // device follow once it is on screen (after the first swap in the loop below).
  std::string error;
  auto renderer = render::Renderer::CreateHudFirst(assets.font, error);
  if (!renderer) {
    glfwDestroyWindow(window);
    return Fail("renderer: " + error, 1);
  }

  Engine engine;
  const auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine.random().Seed(seed);
  game::GameSetup setup;
  setup.content = assets.content;
  setup.saveDir = ResolveSaveDir(o.saveDir).string();
  shell::Mixer* mixer = nullptr;
  shell::DeferredAudioBackend* audio = nullptr;
  setup.audioBackend = [&mixer, &audio] {
    auto deferred = std::make_unique<shell::DeferredAudioBackend>();
    audio = deferred.get();
    auto m = std::make_unique<shell::Mixer>(std::move(deferred));
    mixer = m.get();
    return m;
  };
  game::InstallGame(engine, setup);

  shell::ShellOptions options;
  options.canQuit = true;
  options.music = assets.content->music;
  shell::Shell shell(engine, mixer, options);
  shell.onQuit = [window] { glfwSetWindowShouldClose(window, GLFW_TRUE); };
  shell.SetSaveStatus(engine.store().IsPersistent() ? "Progress is saved on this computer"
                                                    : "Progress is NOT being saved (see the terminal)");

  WindowState state;
  state.shell = &shell;
  state.showFps = o.showFps;
  glfwSetWindowUserPointer(window, &state);
  InstallCallbacks(window);
  if (o.fullscreen) ToggleFullscreen(window, state);
  {
    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window, &fw, &fh);
    state.viewport = Letterbox(fw, fh);
    shell.SetScreenSize(state.viewport.width, state.viewport.height);
  }
  if (record)
    shell.StartRecording([&record](std::string_view lines) { return record->Write(lines); },
                         std::string("hoopsiege ") + version + " (desktop)", seed);
  std::printf("hoopsiege %s: Esc or P pauses, M mutes, F11 full screen, F3 frame rate, F12 screenshot\n", version);

  // The scene's resolution follows the frame time unless the command line fixes it.
  frontend::DynamicResolution dynamic;
  renderer->SetRenderScale(o.renderScale.value_or(1.0f));

  auto last = clock::now();
  const auto opened = last;
  double fpsWindow = 0, renderMs = 0;
  int fpsFrames = 0;
  long long stepped = 0;
  std::string fpsText;
  int swapInterval = -1;
  bool startedUp = false;  // the set-up left until the first frame was shown is done
  int status = 0;
  // `--seconds` closes the window after that much wall-clock time: a smoke test of the real loop.
  auto timeIsUp = [&] { return o.seconds && std::chrono::duration<double>(clock::now() - opened).count() >= *o.seconds; };
  while (!glfwWindowShouldClose(window) && !engine.quitRequested() && !timeIsUp() && !frontend::StopRequested()) {
    if (shell.paused()) glfwWaitEventsTimeout(0.1);  // paused: no busy loop, a few redraws a second
    else glfwPollEvents();

    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window, &fw, &fh);
    state.viewport = Letterbox(fw, fh);
    shell.SetScreenSize(state.viewport.width, state.viewport.height);

    const auto now = clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // While paused the shell does not step the engine at all: timers, waves and tweens hold.
    const bool running = !shell.paused();
    shell.Frame(static_cast<float>(dt));
    if (running) ++stepped;
    // Paused frames are slow on purpose; they say nothing about the scene's cost.
    if (running && !o.renderScale) renderer->SetRenderScale(dynamic.OnFrame(dt * 1000.0));

    const auto renderStart = clock::now();
    renderer->SetOverlayText(state.showFps ? fpsText : std::string());
    renderer->Render(engine, state.viewport, fw, fh);
    renderMs += std::chrono::duration<double, std::milli>(clock::now() - renderStart).count();
    if (state.screenshotPending) {
      state.screenshotPending = false;
      SaveWindowShot(ScreenshotFolder(setup.saveDir), fw, fh);
    }

    // The game asks for its frame rate and vertical sync; honour both.
    const int wanted = engine.clock().vSyncCount > 0 ? engine.clock().vSyncCount : 0;
    if (wanted != swapInterval) {
      glfwSwapInterval(wanted);
      swapInterval = wanted;
    }
    glfwSwapBuffers(window);
    if (o.firstFrame) {
      std::printf("hoopsiege: first frame after %.1f ms\n",
                  std::chrono::duration<double, std::milli>(clock::now() - started).count());
      break;
    }
    if (!startedUp) {
      startedUp = true;
      if (!renderer->FinishSetUp(error)) {
        status = Fail("renderer: " + error, 1);
        break;
      }
      if (audio) audio->Attach(OpenSound());
      SetWindowIcon(window);  // some 2 ms of drawing: after the first frame, as the sound is
    }
    const int fps = engine.clock().targetFrameRate;
    if (wanted == 0 && fps > 0) {
      const auto next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }

    fpsWindow += dt;
    ++fpsFrames;
    if (fpsWindow >= 0.5) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%.0f fps  %.1f ms draw  %d calls  scale %.2f", fpsFrames / fpsWindow,
                    renderMs / fpsFrames, renderer->stats().drawCalls, static_cast<double>(renderer->renderScale()));
      fpsText = buf;
      fpsWindow = 0;
      renderMs = 0;
      fpsFrames = 0;
    }
  }
  if (record) {
    shell.EndRecording();
    if (shell.recordingStopped() || !record->Close()) {
      std::fprintf(stderr, "hoopsiege: --record: writing '%s' failed; the recording is incomplete\n", o.record->c_str());
      status = 1;
    } else {
      std::printf("recorded the game into %s\n", o.record->c_str());
    }
  }
  if (o.seconds) std::printf("hoopsiege: window closed after %g s, %lld frames\n", *o.seconds, stepped);
  engine.Shutdown();
  // Progress the disk still refuses at quit is lost: the store's line says so, and so does the status.
  if (!engine.store().Close()) status = 1;
  renderer.reset();
  glfwDestroyWindow(window);
  return status;
}

// ---- scripted runs ------------------------------------------------------------------------------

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
  sim::ReplaySetup replay;
  if (o.script) {
    auto text = sim::ReadScriptText(*o.script);  // "-": standard input
    if (auto* err = std::get_if<sim::ScriptError>(&text)) return Fail(err->message, 2);
    auto parsed = sim::ParseScript(std::get<std::string>(text), *o.script);
    if (auto* err = std::get_if<sim::ScriptError>(&parsed)) return Fail("bad script: " + err->message, 2);
    actions = std::get<std::vector<sim::ScriptAction>>(std::move(parsed));
    auto taken = sim::TakeReplaySetup(actions, *o.script);
    if (auto* err = std::get_if<sim::ScriptError>(&taken)) return Fail("bad script: " + err->message, 2);
    replay = std::get<sim::ReplaySetup>(std::move(taken));
  }
  if (replay.seed && o.seedGiven) return Fail("the script sets its own seed; leave out --seed", 2);
  const int width = o.width ? o.width : 540, height = o.height ? o.height : 960;
  // Watching shows the run in a window at its own pace; otherwise it is drawn offscreen.
  GLFWwindow* window = o.watch ? OpenWindow(width, height, true, nullptr) : OpenWindow(64, 64, false, nullptr);
  if (!window) return Fail("cannot make an OpenGL ES 3.0 context (is DISPLAY set?)", 1);
  glfwMakeContextCurrent(window);
  std::string error;
  auto renderer = render::Renderer::Create(assets.font, error);
  if (!renderer) return Fail("renderer: " + error, 1);
  render::OffscreenTarget target(width, height);
  if (!target.ok()) return Fail("cannot make an offscreen image of that size", 1);
  renderer->SetRenderScale(o.renderScale.value_or(1.0f));

  // A fresh save unless one is given, so a scripted run always starts from the same place; made
  // only when no folder is given, and gone when this function returns.
  std::optional<sim::FreshSaveDir> fresh;
  if (!o.saveDir) fresh.emplace("hoopsiege-shot");
  const std::string saveDir = o.saveDir ? *o.saveDir : fresh->path();
  if (saveDir.empty()) return Fail("cannot make a temporary save directory", 1);
  if (replay.save) {
    if (std::string why = sim::WriteStartingSave(saveDir, *replay.save); !why.empty()) return Fail(why, 2);
  }

  // A picture 9:16 or wider gets the window's letterbox; a taller one (a phone's, up to 9:21) is
  // filled, as the browser fills such a phone, with the game's screen given its shape.
  const bool tall = static_cast<float>(width) / static_cast<float>(height) < kAspect;
  const int screenHeight = tall ? static_cast<int>(1080.0f * static_cast<float>(height) / static_cast<float>(width) + 0.5f) : 1920;
  Engine engine;
  engine.random().Seed(replay.seed.value_or(o.seed));
  // The script's taps are pixels of the headless program's 1080 x 1920 screen (1080 wide and taller
  // for a taller picture; a recording says which screen it had).
  engine.input().SetScreenSize(1080, screenHeight);
  game::GameSetup setup;
  setup.content = assets.content;
  setup.saveDir = saveDir;
  game::InstallGame(engine, setup);
  sim::AnalyticsLog analytics;
  analytics.Attach(engine);

  sim::ScriptPlayer feed(std::move(actions));
  constexpr double kDt = 1.0 / 60;
  const auto planned = static_cast<int64_t>(replay.frameTimes.size());
  const double limit = o.seconds.value_or(replay.HasFrames() ? 1e300 : (o.script ? 600.0 : 3.0));
  const render::Viewport vp = tall ? render::Viewport{0, 0, width, height} : Letterbox(width, height);
  std::vector<double> times;
  int64_t frame = 0;
  int64_t lastFrame = static_cast<int64_t>(std::min(limit, 1e12) / kDt + 1e-6);
  if (replay.HasFrames()) {
    // The recording's own frames, cut short by --seconds.
    lastFrame = 0;
    double t = 0;
    while (lastFrame < planned && t < limit - 1e-9) t += static_cast<double>(replay.frameTimes[static_cast<size_t>(lastFrame++)]);
  }
  std::vector<double> drawTimes;
  double now = 0;
  for (; frame < lastFrame && !engine.quitRequested() && !frontend::StopRequested(); ++frame) {
    const auto start = std::chrono::steady_clock::now();
    const float dt = replay.HasFrames() ? replay.frameTimes[static_cast<size_t>(frame)] : static_cast<float>(kDt);
    feed.Feed(engine, now, frame + 1);
    engine.Step(dt);
    now = replay.HasFrames() ? now + static_cast<double>(dt) : static_cast<double>(frame + 1) * kDt;
    if (o.watch) {
      if (glfwWindowShouldClose(window)) break;
      glfwPollEvents();
      int fw = 1, fh = 1;
      glfwGetFramebufferSize(window, &fw, &fh);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      renderer->Render(engine, Letterbox(fw, fh), fw, fh);
      glfwSwapBuffers(window);
      std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(dt)));
      continue;
    }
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
    // The whole run's longest frame against its median: a stall (a save, a load) shows here even
    // when it falls before the last 600 frames.
    const auto longest = std::max_element(times.begin(), times.end());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("longest frame over all %zu frames: %.2f ms (frame %lld), %.2f x their median %.2f ms\n", times.size(),
                *longest, static_cast<long long>(longest - times.begin() + 1), *longest / median, median);
  }
  int status = 0;
  if (!replay.outcome.empty()) {
    const std::vector<std::string> differences = sim::CompareOutcomes(replay.outcome, sim::DescribeOutcome(engine, analytics));
    if (differences.empty()) std::printf("the replay ended as recorded\n");
    for (const std::string& d : differences) std::fprintf(stderr, "hoopsiege: replay differs: %s\n", d.c_str());
    status = differences.empty() ? 0 : 1;
  }
  engine.Shutdown();
  // Progress the disk still refuses at quit is lost: the store's line says so, and so does the status.
  if (!engine.store().Close()) status = 1;
  renderer.reset();
  glfwDestroyWindow(window);
  return status;
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args, const frontend::AssetPaths& assetPaths, const char* version) {
  const auto started = clock::now();
  auto parsed = ParseDesktopOptions(args);
  if (auto* err = std::get_if<DesktopOptionError>(&parsed)) return Fail(err->message, 2);
  const DesktopOptions o = std::get<DesktopOptions>(parsed);
  if (o.help) {
    std::fputs(DesktopUsage(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("hoopsiege %s\n%s\n", version, frontend::kLicenceLine);
    return 0;
  }
  auto assets = LoadAssets(o.content.value_or(assetPaths.content.string()), assetPaths.font);
  if (auto* err = std::get_if<std::string>(&assets)) return Fail(*err, 2);

  glfwSetErrorCallback([](int, const char* description) { std::fprintf(stderr, "hoopsiege: window: %s\n", description); });
  if (!glfwInit()) return Fail("no display to open a window on (set DISPLAY, or run `hoopsiege sim`)", 1);
  render::KeepFreedHeapMapped();
  const int status = o.scripted() ? RunScripted(o, std::get<Loaded>(assets)) : RunWindow(o, std::get<Loaded>(assets), version, started);
  glfwTerminate();
  return status;
}

}  // namespace hs::desktop
