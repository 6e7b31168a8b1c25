// window_run.cpp: the game played in the desktop window.
//
// The session (app/shell/game_session.h) runs the game, the shell and the frame; this file is what
// the window adds: its loop (events, waiting while paused), the start-up left until the first frame
// is on screen (the scene's programs, the sound device, the icon), the pacing to the game's frame
// rate and vertical sync, the frame-rate line (F3), the window's picture (F12) and the recording
// file (--record).
#include "app/desktop/glfw_window.h"  // first: GLFW with the ES 3 header

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/common/frame_rate_meter.h"
#include "app/common/pictures_dir.h"
#include "app/common/stop_signal.h"
#include "app/desktop/desktop_runs.h"
#include "app/shell/game_session.h"
#include "game/content/content.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/store/save_dir.h"

namespace hs::desktop {

namespace {

using clock = std::chrono::steady_clock;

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

// The sound device, or silence (after one line saying why) when there is none.
std::unique_ptr<AudioBackend> OpenSound() {
  return CreateOpenALAudioBackend([](std::string_view msg) {
    std::fprintf(stderr, "hoopsiege: %.*s\n", static_cast<int>(msg.size()), msg.data());
  });
}

// The window's frames, until it closes, the game quits or --seconds is up.
class WindowLoop {
 public:
  WindowLoop(GLFWwindow* window, WindowState& state, const DesktopOptions& o, std::string saveDir)
      : window_(window), state_(state), session_(*state.session), o_(o), saveDir_(std::move(saveDir)) {}

  // 1 when the set-up left for after the first frame failed (it has said why), else 0.
  int Run(clock::time_point started);
  [[nodiscard]] long long stepped() const noexcept { return stepped_; }

 private:
  void GatherInput();
  double Draw();
  int Swap();
  [[nodiscard]] bool FinishStartUp();
  void Pace(clock::time_point frameStart, int swapInterval) const;

  GLFWwindow* window_;
  WindowState& state_;
  shell::GameSession& session_;
  const DesktopOptions& o_;
  std::string saveDir_;
  frontend::FrameRateMeter meter_;
  long long stepped_ = 0;
  int swapInterval_ = -1;
  bool startedUp_ = false;  // the set-up left until the first frame was shown is done
};

int WindowLoop::Run(clock::time_point started) {
  auto last = clock::now();
  const auto opened = last;
  // `--seconds` closes the window after that much wall-clock time: a smoke test of the real loop.
  auto timeIsUp = [&] { return o_.seconds && std::chrono::duration<double>(clock::now() - opened).count() >= *o_.seconds; };
  while (!glfwWindowShouldClose(window_) && !session_.engine().quitRequested() && !timeIsUp() &&
         !frontend::StopRequested()) {
    GatherInput();
    const auto now = clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (session_.Step(dt)) ++stepped_;
    const double drawMs = Draw();
    const int swapInterval = Swap();
    if (o_.firstFrame) {
      std::printf("hoopsiege: first frame after %.1f ms\n",
                  std::chrono::duration<double, std::milli>(clock::now() - started).count());
      break;
    }
    if (!startedUp_ && !FinishStartUp()) return 1;
    Pace(now, swapInterval);
    meter_.OnFrame(dt, drawMs, session_.renderer().stats().drawCalls, session_.renderer().renderScale());
  }
  return 0;
}

// The events since the last frame (the callbacks of InstallCallbacks run here), and the surface.
void WindowLoop::GatherInput() {
  if (session_.shell().paused()) glfwWaitEventsTimeout(0.1);  // paused: no busy loop, a few redraws a second
  else glfwPollEvents();
  int fw = 1, fh = 1;
  glfwGetFramebufferSize(window_, &fw, &fh);
  session_.SetSurface(fw, fh, frontend::Letterbox(fw, fh));  // a portrait window, letter-boxed to 9:16
}

// Draws the frame (with the frame-rate line when F3 shows it) and gives the draw's milliseconds.
double WindowLoop::Draw() {
  const auto start = clock::now();
  session_.renderer().SetOverlayText(state_.showFps ? meter_.text() : std::string());
  session_.Draw();
  const double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
  if (state_.screenshotPending) {
    state_.screenshotPending = false;
    SaveWindowShot(ScreenshotFolder(saveDir_), session_.surfaceWidth(), session_.surfaceHeight());
  }
  return ms;
}

// Shows the frame at the swap interval the game asks for (its vertical sync), which it gives.
int WindowLoop::Swap() {
  const int wanted = session_.engine().clock().vSyncCount > 0 ? session_.engine().clock().vSyncCount : 0;
  if (wanted != swapInterval_) {
    glfwSwapInterval(wanted);
    swapInterval_ = wanted;
  }
  glfwSwapBuffers(window_);
  return wanted;
}

// What waited for the first frame to be on screen: the scene's programs, the sound device, the icon.
bool WindowLoop::FinishStartUp() {
  startedUp_ = true;
  std::string error;
  if (!session_.renderer().FinishSetUp(error)) {
    Fail("renderer: " + error, 1);
    return false;
  }
  session_.AttachSound(OpenSound());
  SetWindowIcon(window_);  // some 2 ms of drawing: after the first frame, as the sound is
  return true;
}

// Without vertical sync the loop keeps to the game's frame rate itself.
void WindowLoop::Pace(clock::time_point frameStart, int swapInterval) const {
  const int fps = session_.engine().clock().targetFrameRate;
  if (swapInterval != 0 || fps <= 0) return;
  std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps)));
}

shell::SessionSetup WindowSession(const DesktopAssets& assets, const std::string& saveDir) {
  shell::SessionSetup setup;
  setup.game.content = assets.content;
  setup.game.saveDir = saveDir;
  setup.seed = static_cast<uint64_t>(clock::now().time_since_epoch().count());
  setup.shell.canQuit = true;
  return setup;
}

// The recording's end: 0 when it is on disk whole, else 1 after saying so.
int FinishRecording(shell::Shell& shell, RecordFile& record, const std::string& path) {
  shell.EndRecording();
  if (shell.recordingStopped() || !record.Close()) {
    std::fprintf(stderr, "hoopsiege: --record: writing '%s' failed; the recording is incomplete\n", path.c_str());
    return 1;
  }
  std::printf("recorded the game into %s\n", path.c_str());
  return 0;
}

int PlayInWindow(GLFWwindow* window, shell::GameSession& session, const DesktopOptions& o, RecordFile* record,
                 const std::string& saveDir, const char* version, clock::time_point started) {
  shell::Shell& shell = session.shell();
  shell.onQuit = [window] { glfwSetWindowShouldClose(window, GLFW_TRUE); };
  shell.SetSaveStatus(session.engine().store().IsPersistent() ? "Progress is saved on this computer"
                                                              : "Progress is NOT being saved (see the terminal)");
  WindowState state;
  state.session = &session;
  state.showFps = o.showFps;
  InstallCallbacks(window, state);
  if (o.fullscreen) ToggleFullscreen(window, state);
  int fw = 1, fh = 1;
  glfwGetFramebufferSize(window, &fw, &fh);
  session.SetSurface(fw, fh, frontend::Letterbox(fw, fh));
  if (record)
    shell.StartRecording([record](std::string_view lines) { return record->Write(lines); },
                         std::string("hoopsiege ") + version + " (desktop)", session.seed());
  std::printf("hoopsiege %s: Esc or P pauses, M mutes, F11 full screen, F3 frame rate, F12 screenshot\n", version);
  // The scene's resolution follows the frame time unless the command line fixes it.
  if (o.renderScale) session.FixRenderScale(*o.renderScale);

  WindowLoop loop(window, state, o, saveDir);
  int status = loop.Run(started);
  if (record && FinishRecording(shell, *record, *o.record) != 0) status = 1;
  if (o.seconds) std::printf("hoopsiege: window closed after %g s, %lld frames\n", *o.seconds, loop.stepped());
  // Progress the disk still refuses at quit is lost: the store's line says so, and so does the status.
  if (!session.Close()) status = 1;
  return status;
}

}  // namespace

int RunWindow(const DesktopOptions& o, const DesktopAssets& assets, const char* version, clock::time_point started) {
  std::unique_ptr<RecordFile> record;
  if (o.record) {
    record = std::make_unique<RecordFile>(*o.record);
    if (!record->ok()) return Fail("--record: cannot write '" + *o.record + "'", 2);
  }
  GLFWwindow* window = OpenPlayWindow(o.width, o.height);
  if (!window) return Fail("cannot open a window with OpenGL ES 3.0", 1);
  // The first frame (the loading screen) needs only the HUD; the scene's programs and the sound
  // device follow once it is on screen (WindowLoop::FinishStartUp).
  std::string error;
  auto renderer = render::Renderer::CreateHudFirst(assets.font, error);
  int status = 1;
  if (!renderer) {
    Fail("renderer: " + error, 1);
  } else {
    const std::string saveDir = ResolveSaveDir(o.saveDir).string();
    shell::GameSession session(std::move(renderer), WindowSession(assets, saveDir));
    status = PlayInWindow(window, session, o, record.get(), saveDir, version, started);
  }
  glfwDestroyWindow(window);
  return status;
}

}  // namespace hs::desktop
