// web_main.cpp: the browser front end.
//
// Start-up: main() mounts the save folder (IDBFS) and starts reading it back from IndexedDB; while
// that runs it takes the WebGL 2 context, loads the content and sets up the HUD's renderer (none of
// them needs the save). When the save is in, the page's script calls hs_start, which makes the game
// and draws the first frame (the boot screen), which needs only the HUD's programs; the scene's
// are compiled in a task after the page has painted it (FinishStart). The page shows "Tap to play"
// over the canvas: the tap calls hs_unlock_audio from inside the gesture, the only moment a
// browser lets a page start sound.
//
// Input: touches and the mouse on the canvas through html5.h. Every mouse event is prevented here;
// touch events are prevented by the page (index.html), and only those the browser lets it cancel
// (a touch of a scroll under way cannot be, and each attempt is a console error), with
// `touch-action: none` on the canvas, so the page never scrolls, zooms or fakes mouse clicks. The
// first finger down is the game's pointer. Positions are CSS pixels times the device's pixel ratio:
// pixels of the canvas, which the session maps onto the game's screen.
//
// Resolution: the canvas has the device's own pixels, and the HUD is always drawn at that
// resolution, so its text stays sharp. The 3D scene is drawn at most at kMaxScenePixelRatio (a phone
// at 3 would otherwise shade 3.2 million pixels a frame, nine times its CSS size, for detail the eye
// barely sees), and below that at a render scale that follows the frame time (lowered when frames
// run long, raised when they are fast, app/common/dynamic_resolution.h).
//
// The game runs in a GameSession (app/shell/game_session.h), as on the desktop: the engine, the
// sound behind its stand-in, the game's area on the canvas, the frame and the shell around the game
// (the pause button and overlay, the sound and music settings with the on-screen mute, the music,
// and a recording of the session kept in memory for the overlay's "Save replay", which downloads
// it). This file is what the page adds to it: the canvas and its context, html5.h's events turned
// into the session's InputEvents (a new input device of the browser, such as the Gamepad API, is
// translated here too), the save's sync to IndexedDB and the page's hooks. A hidden page (or a window losing focus) pauses
// play, and so does the page's turn-upright cover over a phone held sideways (hs_set_covered): the
// player resumes it in the overlay once the phone is upright. The frame loop keeps to the game's
// frame rate on fast screens (frame_pacer.h), draws a paused game only when the overlay changes,
// and holds a screen wake lock while the game is played (wake_policy.h). After the first level the
// page asks the browser to keep its storage for good.
// Saves: after each write of the key-value store the folder is synced to IndexedDB, never with two
// syncs in flight (a write during a sync asks for one more when it ends). A sync that fails, or gets
// no answer within kSyncTimeoutSeconds (IndexedDB leaves a transaction that ran out of quota
// unanswered), is tried again after a wait that grows with each failure; the player is told in a
// note that progress cannot be saved, and again when it is. A save that could not be read back at
// start (IndexedDB denied, as when a browser blocks a site's storage) is never written over: the
// session plays without saving and the cover, a note and the overlay say so. The overlay's status
// line says how the save stands; `saved()` is true only when every change is in IndexedDB.
//
// A few exported functions let the browser test read what the page shows: a label's text, a
// button's rectangle on the page, the stored keys.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/frame_pacer.h"
#include "app/shell/game_session.h"
#include "app/shell/wake_policy.h"
#include "app/web/web_audio.h"
#include "game/content/baked_content.h"
#include "game/views/front_end_view.h"
#include "game/views/on_screen.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSaveDir = "/save";
constexpr const char* kContentDir = "/content";
constexpr double kMaxScenePixelRatio = 2;
// A sync to IndexedDB (some kilobytes) answers within milliseconds, on a slow phone within a second
// or two; one not answered by then never will be.
constexpr int kSyncTimeoutSeconds = 8;
// The wait before the next try after `failures` syncs failed in a row: 2, 4, 8, 16, then 30 s.
constexpr int RetryDelayMs(int failures) { return 1000 * std::min(30, 1 << std::min(failures, 5)); }

// What the player is told of the save, in a note and in the overlay's status line (the page's cover
// has its own line for a save it could not read).
constexpr const char* kBlockedNote = "Progress can't be saved: this browser blocks storage";
constexpr const char* kFailingNote = "Progress can't be saved right now: trying again";
constexpr const char* kNotSavedNote = "Progress NOT saved on this device";

// A recording past this size stops (some six hours of play): the page's memory is not the place
// for more.
constexpr size_t kMaxRecordingBytes = 16u << 20;

// How the save stands on the device: the store writes the save folder (in memory), and each write is
// synced from there to IndexedDB.
struct DeviceSave {
  bool unreadable = false;  // the save could not be read back at start: nothing is written over it
  bool syncing = false, pending = false;  // a sync in flight; another one due when it answers
  bool failing = false;     // the last sync failed or was never answered
  bool toldFailing = false;  // the player was told, and not yet that saving works again
  int failures = 0;         // in a row
  bool retryDue = false;    // a try is on its way (RetrySync)
  uint64_t carrying = 0;    // the store's changes that the sync in flight carries
  uint64_t onDevice = 0;    // the store's changes that IndexedDB holds
};

// The game and the page's state around it. Made once, when the save is in (hs_start), and kept
// for the page's life.
struct App {
  App(std::unique_ptr<hs::render::Renderer> renderer, hs::shell::SessionSetup&& setup)
      : session(std::move(renderer), std::move(setup)) {}
  hs::shell::GameSession session;
  hs::shell::FramePacer pacer;
  double pixelRatio = 1;
  double lastTime = 0;
  double lastInput = 0;
  bool visible = true;
  bool covered = false;  // the page's turn-upright cover is up
  DeviceSave save;
  bool blockedNoteDue = false;  // told once the "Tap to play" cover has gone
  long touchId = -1;  // the finger that is the game's pointer
  unsigned drawnRevision = 0;  // the shell's revision last drawn while paused
  bool wakeLock = false;
  bool persistAsked = false, persisted = false;
  bool wasFinished = false, savedNoteDue = false;
  uint64_t framesDrawn = 0;
  bool startAsked = false;  // FinishStart is on its way
};

App* g_app = nullptr;

using hs::shell::InputEvent;
using Kind = hs::shell::InputEvent::Kind;

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> data;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  unsigned char buf[16384];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  std::fclose(f);
  return data;
}

void ShowError(const std::string& message) {
  std::fprintf(stderr, "hoopsiege: %s\n", message.c_str());
  EM_ASM({ if (window.hsShowError) window.hsShowError(UTF8ToString($0)); }, message.c_str());
}

// The canvas's CSS box at the device's resolution, in pixels.
void CanvasPixels(double pixelRatio, int& w, int& h) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  w = std::max(1, static_cast<int>(cssW * pixelRatio + 0.5));
  h = std::max(1, static_cast<int>(cssH * pixelRatio + 0.5));
}

// Sizes the canvas to its CSS box at the device's resolution and fits the game into it: a screen
// wider than 9:16 (a desktop browser) gets a letterbox, a taller phone is filled.
void Resize(App& app) {
  app.pixelRatio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  // The largest render scale: kMaxScenePixelRatio over the device's ratio.
  app.session.SetRenderScaleCap(static_cast<float>(std::min(1.0, kMaxScenePixelRatio / app.pixelRatio)));
  int w = 0, h = 0;
  CanvasPixels(app.pixelRatio, w, h);
  if (w == app.session.surfaceWidth() && h == app.session.surfaceHeight()) return;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  app.session.SetSurface(w, h, hs::frontend::Column(w, h));
}

// A point on the canvas in CSS pixels as a pixel of the game's screen.
hs::Vec2 ToScreen(const App& app, double cssX, double cssY) {
  return app.session.ToGame(cssX * app.pixelRatio, cssY * app.pixelRatio);
}

void SetSaveStatus(App& app) {
  const DeviceSave& s = app.save;
  hs::shell::Shell& shell = app.session.shell();
  if (s.unreadable) shell.SetSaveStatus(kNotSavedNote);
  else if (s.failing) shell.SetSaveStatus(kFailingNote);
  else if (s.syncing || s.pending) shell.SetSaveStatus("Saving...");
  else if (app.persisted) shell.SetSaveStatus("Progress saved on this device, kept for good");
  else shell.SetSaveStatus("Progress saved on this device");
}

// A level that has just ended says whether its result is on the device: at once when it cannot be,
// else when the sync that carries it answers (hs_sync_done).
void NoteLevelEnded(App& app) {
  const DeviceSave& s = app.save;
  if (s.unreadable || (s.failing && !s.syncing)) app.session.shell().ShowToast(kNotSavedNote);
  else app.savedNoteDue = true;
}

// The wake lock follows the game: held while it is played and touched within the time-out.
void UpdateWakeLock(App& app, double now) {
  const hs::game::GameView view = hs::game::ReadGameView(app.session.engine());
  hs::shell::WakeInputs in;
  in.playing = view.playing;
  in.paused = app.session.shell().paused();
  in.visible = app.visible;
  in.secondsSinceInput = now - app.lastInput;
  in.sleepTimeout = app.session.engine().clock().sleepTimeout;
  const bool want = hs::shell::WantScreenAwake(in);
  if (want != app.wakeLock) {
    app.wakeLock = want;
    EM_ASM({ if (window.hsWakeLock) window.hsWakeLock($0 !== 0); }, want ? 1 : 0);
  }
  // After the first level the browser is asked to keep the save for good (once a session).
  if (!app.persistAsked && view.level >= 1) {
    app.persistAsked = true;
    EM_ASM({ if (window.hsRequestPersist) window.hsRequestPersist(); });
  }
  if (view.finished && !app.wasFinished) NoteLevelEnded(app);
  app.wasFinished = view.finished;
}

// What the start left for after the first frame: the scene's shader programs. When they do not
// compile, the page is told why and the frame loop stops.
void FinishStart(void* /*unused*/) {
  std::string error;
  if (g_app->session.renderer().FinishSetUp(error)) return;
  ShowError("renderer: " + error);
  emscripten_cancel_main_loop();
}

void Frame() {
  App& app = *g_app;
  // The frame after the first asks for FinishStart in a task of its own: asked from a frame, a task
  // runs after the page has painted that frame, so the cover's "Tap to play" shows before the
  // compile (a tenth of a second and more) holds the thread. A level shown before then sets the
  // programs up itself (Renderer::Render).
  if (app.framesDrawn > 0 && !app.startAsked) {
    app.startAsked = true;
    emscripten_async_call(FinishStart, nullptr, 0);
  }
  hs::shell::GameSession& session = app.session;
  const double now = emscripten_get_now() / 1000.0;
  app.pacer.SetRate(session.engine().clock().targetFrameRate);
  if (!app.pacer.Due(now)) return;  // a fast screen's extra refresh: no frame
  const int w = session.surfaceWidth(), h = session.surfaceHeight();
  Resize(app);
  const double dt = app.lastTime > 0 ? now - app.lastTime : 1.0 / 60;
  app.lastTime = now;
  session.Step(dt, app.visible);  // a hidden page runs nothing
  UpdateWakeLock(app, now);
  // A paused game is drawn again only when what the overlay shows, or the canvas, changes.
  const unsigned revision = session.shell().revision();
  const bool changed = revision != app.drawnRevision || w != session.surfaceWidth() || h != session.surfaceHeight();
  if (session.shell().paused() && !changed) return;
  app.drawnRevision = revision;
  session.Draw();
  ++app.framesDrawn;
}

// The results hs_sync_done is given.
enum SyncResult { kSyncFailed = 0, kSynced = 1, kSyncUnanswered = 2 };

void RequestSync(App& app) {
  DeviceSave& s = app.save;
  if (s.unreadable || s.retryDue) return;  // nothing is written over it; the try on its way carries this
  if (s.syncing) {
    s.pending = true;
    return;
  }
  s.syncing = true;
  s.carrying = app.session.engine().store().SavedChangeCount();  // what the folder holds now
  SetSaveStatus(app);
  // One answer per sync: the first of the callback and the time-out; a later one is dropped. It
  // comes in a task of its own, never inside this call (FS.syncfs answers at once when IndexedDB
  // refuses to open).
  EM_ASM({
    var answered = false;
    var timer = 0;
    var answer = function(result) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      setTimeout(function() { Module._hs_sync_done(result); }, 0);
    };
    timer = setTimeout(function() {
      console.warn('hoopsiege: saving to IndexedDB got no answer in ' + $0 + ' s');
      answer($2);
    }, $0 * 1000);
    try {
      FS.syncfs(false, function(err) {
        if (err) console.warn('hoopsiege: saving to IndexedDB failed', err);
        answer(err ? $1 : $3);
      });
    } catch (e) {
      console.warn('hoopsiege: saving to IndexedDB failed', e);
      answer($1);
    }
  }, kSyncTimeoutSeconds, kSyncFailed, kSyncUnanswered, kSynced);
}

void RetrySync(void* /*unused*/) {
  g_app->save.retryDue = false;
  RequestSync(*g_app);
}

std::optional<hs::Key> KeyFromCode(const char* code) {
  const std::string c(code);
  if (c.size() == 4 && c.rfind("Key", 0) == 0 && c[3] >= 'A' && c[3] <= 'Z')
    return static_cast<hs::Key>(static_cast<int>(hs::Key::A) + (c[3] - 'A'));
  if (c.size() == 6 && c.rfind("Digit", 0) == 0 && c[5] >= '0' && c[5] <= '9')
    return static_cast<hs::Key>(static_cast<int>(hs::Key::Num0) + (c[5] - '0'));
  if (c == "Space") return hs::Key::Space;
  if (c == "Enter") return hs::Key::Enter;
  if (c == "Escape") return hs::Key::Escape;
  if (c == "Backspace") return hs::Key::Backspace;
  return std::nullopt;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* /*user*/) {
  App& app = *g_app;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const hs::Vec2 p = ToScreen(app, t.targetX, t.targetY);
    app.lastInput = emscripten_get_now() / 1000.0;
    Kind kind;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && app.touchId < 0) {
      app.touchId = t.identifier;
      kind = Kind::PointerDown;
    } else if (t.identifier != app.touchId || type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      continue;  // another finger
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      kind = Kind::PointerMove;
    } else {  // touchend, touchcancel
      kind = Kind::PointerUp;
      app.touchId = -1;
    }
    app.session.Handle(InputEvent::Pointer(kind, p));
  }
  // Not prevented here: the page prevents the touches it may (index.html), which stops scrolling,
  // zooming and the emulated mouse events.
  return EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* /*user*/) {
  App& app = *g_app;
  const hs::Vec2 p = ToScreen(app, e->targetX, e->targetY);
  app.lastInput = emscripten_get_now() / 1000.0;
  // The left button is the finger; a move counts whichever button is down.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_TRUE;
  const Kind kind = type == EMSCRIPTEN_EVENT_MOUSEMOVE   ? Kind::PointerMove
                    : type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::PointerDown
                                                         : Kind::PointerUp;
  app.session.Handle(InputEvent::Pointer(kind, p));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* /*user*/) {
  if (e->repeat) return EM_TRUE;
  const auto key = KeyFromCode(e->code);
  if (!key) return EM_FALSE;  // the browser keeps its own keys (reload, developer tools)
  // Under the turn-upright cover nothing reaches the game or resumes it; a key let go still does,
  // so that none stays held.
  if (g_app->covered && type == EMSCRIPTEN_EVENT_KEYDOWN) return EM_FALSE;
  g_app->lastInput = emscripten_get_now() / 1000.0;
  g_app->session.Handle(InputEvent::KeyEvent(*key, type == EMSCRIPTEN_EVENT_KEYDOWN));  // Escape and P pause, M mutes
  return EM_TRUE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* /*user*/) {
  App& app = *g_app;
  app.visible = !e->hidden;
  // Frames do not come while hidden; the first one back must not count the time away.
  app.lastTime = 0;
  if (!app.visible) app.session.Handle(InputEvent::Focus());  // play pauses, behind the overlay
  app.session.SetSoundVolume(app.visible ? 1.0f : 0.0f);
  return EM_FALSE;
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*e*/, void* /*user*/) {
  g_app->session.Handle(InputEvent::Focus());
  return EM_FALSE;
}

void SaveReplay(App& app) {
  const std::string text = app.session.shell().ReplaySnapshot();
  if (text.empty()) return;
  EM_ASM({ if (window.hsDownloadReplay) window.hsDownloadReplay(UTF8ToString($0)); }, text.c_str());
}

// What the start makes before the save is back: the context, the content and the HUD's renderer
// need nothing from it, so they are made while IndexedDB reads the save folder. That read runs
// beside this thread but needs it for each of its answers, so the work comes in two tasks and the
// read's answers come in between: main() takes the context, hands the HUD's programs to the
// browser (which compiles them in its GPU process) and loads the content; the task after it sets
// up the rest of the HUD, the programs compiled by then.
struct Prepared {
  int stepsDone = 0;    // of the two
  bool failed = false;  // the page has been told what failed
  int canvasWidth = 0, canvasHeight = 0;
  std::shared_ptr<const hs::game::GameContent> content;
  std::unique_ptr<hs::render::Renderer> renderer;
};
Prepared g_prepared;

void StartPreparing() {
  Prepared& p = g_prepared;
  if (p.stepsDone > 0 || p.failed) return;
  p.stepsDone = 1;
  // The canvas gets its size before the context: the drawing buffer (multisampled, at a phone's
  // three pixels per CSS pixel) is then made once rather than made small and made again. The page
  // has made both already while the game's files downloaded (index.html): the context below is
  // then that one, and setting the canvas to the size it has would only make its buffer anew.
  int shownW = 0, shownH = 0;
  CanvasPixels(std::max(emscripten_get_device_pixel_ratio(), 0.25), p.canvasWidth, p.canvasHeight);
  emscripten_get_canvas_element_size(kCanvas, &shownW, &shownH);
  if (shownW != p.canvasWidth || shownH != p.canvasHeight) emscripten_set_canvas_element_size(kCanvas, p.canvasWidth, p.canvasHeight);
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  // index.html asks for the same attributes when it makes the context early: keep the two alike.
  // Multisampling only where pixels are large: at two device pixels per CSS pixel and more the
  // scene is drawn into its own target at a render scale (not multisampled either) and the HUD
  // smooths its own edges, so a multisampled canvas of a phone's millions of pixels buys nothing.
  attrs.antialias = emscripten_get_device_pixel_ratio() < 2 ? EM_TRUE : EM_FALSE;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    ShowError("this browser has no WebGL 2");
    p.failed = true;
    return;
  }
  emscripten_webgl_make_context_current(ctx);
  // The first frame (the boot screen) needs only the HUD: the scene's programs are compiled in the
  // frame after it (FinishStart).
  p.renderer = hs::render::Renderer::StartHudFirst();
  auto loaded = hs::game::ReadBakedContentFile(std::string(kContentDir) + "/content.baked");  // as the build baked it
  if (auto* err = std::get_if<hs::game::ContentError>(&loaded)) {
    ShowError("bad content: " + err->message);
    p.failed = true;
    return;
  }
  p.content = std::make_shared<const hs::game::GameContent>(std::get<hs::game::GameContent>(std::move(loaded)));
}

void FinishPreparing() {
  StartPreparing();
  Prepared& p = g_prepared;
  if (p.stepsDone > 1 || p.failed) return;
  p.stepsDone = 2;
  std::string error;
  if (!p.renderer->FinishHud(ReadFile(std::string(kContentDir) + "/fonts/hud_font.sdf"), error)) {
    ShowError("renderer: " + error);
    p.failed = true;
  }
}

}  // namespace

extern "C" {

// Called by the page once the save folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE int hs_start() {
  if (g_app) return 1;
  FinishPreparing();  // if the save came back before the task that does it
  if (g_prepared.failed) return 0;
  Prepared prepared = std::move(g_prepared);

  const bool unreadable = EM_ASM_INT({ return Module.hsSaveUnreadable ? 1 : 0; }) != 0;
  if (unreadable) EM_ASM({ if (window.hsShowStorageNote) window.hsShowStorageNote(); });
  hs::shell::SessionSetup setup;
  setup.game.content = std::move(prepared.content);
  setup.game.saveDir = kSaveDir;
  setup.seed = static_cast<uint64_t>(emscripten_get_now() * 1000);
  setup.shell.touchControls = EM_ASM_INT({ return ('ontouchstart' in window) || navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
  setup.shell.canSaveReplay = true;
  g_app = new App(std::move(prepared.renderer), std::move(setup));
  App& app = *g_app;
  app.save.unreadable = unreadable;
  app.blockedNoteDue = unreadable;
  hs::shell::GameSession& session = app.session;
  // The canvas has that size already: setting it again would make its buffer anew.
  session.SetSurface(prepared.canvasWidth, prepared.canvasHeight, hs::frontend::Column(prepared.canvasWidth, prepared.canvasHeight));
  session.engine().store().afterWrite = [&app] { RequestSync(app); };
  session.shell().onSaveReplay = [&app] { SaveReplay(app); };
  SetSaveStatus(app);
  Resize(app);
  session.shell().StartRecording(nullptr, "hoopsiege (browser)", session.seed(), kMaxRecordingBytes);

  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  // The first frame now rather than at the next animation frame: it reaches the screen with the
  // browser's next frame either way.
  Frame();
  return 1;
}

// Called from the "Tap to play" handler, inside the user's gesture: the cover has gone.
EMSCRIPTEN_KEEPALIVE void hs_unlock_audio() {
  if (!g_app) return;
  hs::shell::GameSession& session = g_app->session;
  if (g_app->blockedNoteDue) {
    g_app->blockedNoteDue = false;
    session.shell().ShowToast(kBlockedNote, 6);
  }
  if (session.soundAttached()) return;
  std::string error;
  std::unique_ptr<hs::AudioBackend> backend = hs::web::WebAudioBackend::Open(error);
  if (!backend) std::fprintf(stderr, "hoopsiege: sound is off: %s\n", error.c_str());
  session.AttachSound(std::move(backend));  // none: silence
}

// A sync's answer (SyncResult).
EMSCRIPTEN_KEEPALIVE void hs_sync_done(int result) {
  App& app = *g_app;
  DeviceSave& s = app.save;
  s.syncing = false;
  if (result != kSynced) {
    const bool first = !s.failing;
    s.failing = true;
    ++s.failures;
    s.pending = false;  // the next try carries every change
    s.retryDue = true;
    emscripten_async_call(RetrySync, nullptr, RetryDelayMs(s.failures));
    SetSaveStatus(app);
    if (first) {
      app.session.shell().ShowToast(kFailingNote, 6);
      s.toldFailing = true;
    } else if (app.savedNoteDue) {
      app.session.shell().ShowToast(kNotSavedNote);
    }
    app.savedNoteDue = false;
    return;
  }
  s.onDevice = std::max(s.onDevice, s.carrying);
  s.failing = false;
  s.failures = 0;
  if (s.pending) {
    s.pending = false;
    RequestSync(app);
    return;
  }
  SetSaveStatus(app);
  if (s.toldFailing || app.savedNoteDue) {
    app.session.shell().ShowToast(s.toldFailing || app.persisted ? "Progress saved on this device" : "Progress saved");
    s.toldFailing = false;
    app.savedNoteDue = false;
  }
}

// The page's turn-upright cover came up (1) or went (0). Up, it pauses play as losing the focus
// does; gone, the game stays paused until the player resumes it.
EMSCRIPTEN_KEEPALIVE void hs_set_covered(int covered) {
  if (!g_app) return;
  g_app->covered = covered != 0;
  if (g_app->covered) g_app->session.Handle(InputEvent::Focus());
}

// The browser's answer to navigator.storage.persist().
EMSCRIPTEN_KEEPALIVE void hs_persist_result(int granted) {
  if (!g_app) return;
  g_app->persisted = granted != 0;
  SetSaveStatus(*g_app);
}

EMSCRIPTEN_KEEPALIVE int hs_paused() { return g_app && g_app->session.shell().paused() ? 1 : 0; }

// Voices sounding now (effects and music), for the browser test of the mute.
EMSCRIPTEN_KEEPALIVE int hs_live_voices() {
  return g_app ? static_cast<int>(g_app->session.mixer().liveVoices()) : 0;
}

// The settings as "sound music", 1 or 0 each.
EMSCRIPTEN_KEEPALIVE int hs_settings() {
  if (!g_app) return 0;
  const hs::shell::Settings& settings = g_app->session.shell().settings();
  return (settings.sound ? 1 : 0) | (settings.music ? 2 : 0);
}

// The text of the label at that path ("HUD/WavePanel/Timer"), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* hs_label_text(const char* path) {
  static std::string out;
  out.clear();
  if (!g_app) return out.c_str();
  for (hs::Label* l : g_app->session.engine().FindObjectsOfType<hs::Label>())
    if (l->stableName() == path) {
      out = l->text();
      break;
    }
  return out.c_str();
}

// The active button's rectangle in CSS pixels of the page, as "x y width height", or "".
EMSCRIPTEN_KEEPALIVE const char* hs_button_rect(const char* name) {
  static std::string out;
  out.clear();
  if (!g_app) return out.c_str();
  hs::Button* b = hs::UISystem::Install(g_app->session.engine()).FindButton(name);
  const hs::RectTransform* rt = b ? b->gameObject().GetComponent<hs::RectTransform>() : nullptr;
  if (!rt) return out.c_str();
  const hs::Rect r = rt->ScreenRect();
  const App& app = *g_app;
  const hs::frontend::SurfacePoint at = app.session.ToSurface({r.x, r.y});  // canvas pixels
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f", at.x / app.pixelRatio, at.y / app.pixelRatio,
                r.w / app.pixelRatio, r.h / app.pixelRatio);
  out = buf;
  return out.c_str();
}

// What the player sees of the field (game/views/on_screen.h): one line per coin, barrel and living
// enemy, "kind id x y placement flags": id a number naming the object while it lives, x and y in
// CSS pixels of the page, placement "visible", "offscreen" or "hud", flags a word each ("tapped",
// "arriving", "beyond") or "-".
EMSCRIPTEN_KEEPALIVE const char* hs_field_objects() {
  static std::string out;
  out.clear();
  if (!g_app) return out.c_str();
  const App& app = *g_app;
  static constexpr const char* kPlacement[] = {"visible", "offscreen", "hud"};
  for (const hs::game::FieldObjectView& o : hs::game::LookAtScreen(g_app->session.engine()).objects) {
    std::string flags = o.tapped ? "tapped" : "";
    if (o.arriving) flags += flags.empty() ? "arriving" : ",arriving";
    if (o.beyondSpawnLine) flags += flags.empty() ? "beyond" : ",beyond";
    const hs::GameObject* object = o.object.Get();
    const hs::frontend::SurfacePoint at = app.session.ToSurface(o.screen);  // canvas pixels
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %llu %.1f %.1f %s %s\n", std::string(hs::game::FieldKindName(o.kind)).c_str(),
                  static_cast<unsigned long long>(object ? object->objectId().Key() : 0),
                  at.x / app.pixelRatio, at.y / app.pixelRatio,
                  kPlacement[static_cast<int>(o.placement)], flags.empty() ? "-" : flags.c_str());
    out += buf;
  }
  return out.c_str();
}

// The stored keys and values as one JSON object.
EMSCRIPTEN_KEEPALIVE const char* hs_store_json() {
  static std::string out;
  out = "{";
  if (g_app) {
    hs::KeyValueStore& store = g_app->session.engine().store();
    bool first = true;
    for (const std::string& key : store.Keys()) {
      char buf[64];
      const auto value = store.Get(key);
      if (!value) continue;
      if (const int* i = std::get_if<int>(&*value)) std::snprintf(buf, sizeof buf, "%d", *i);
      else std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(*value)));
      out += (first ? "\"" : ",\"") + key + "\":" + buf;
      first = false;
    }
  }
  out += "}";
  return out.c_str();
}

// 1 when every change of the store is in IndexedDB: written to the save folder and synced from it,
// with no sync failing.
EMSCRIPTEN_KEEPALIVE int hs_save_synced() {
  if (!g_app) return 0;
  const DeviceSave& s = g_app->save;
  const hs::KeyValueStore& store = g_app->session.engine().store();
  const bool onDevice = store.IsPersistent() && !s.unreadable && !s.failing && !s.syncing && !s.pending &&
                        s.onDevice >= store.ChangeCount();
  return onDevice ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int hs_frame_count() { return g_app ? static_cast<int>(g_app->session.engine().clock().frameCount()) : 0; }

// The share of the canvas's resolution the 3D scene is drawn at now (1 at full resolution).
EMSCRIPTEN_KEEPALIVE float hs_render_scale() { return g_app ? g_app->session.renderer().renderScale() : 1.0f; }

// Fixes the scene's render scale (0.25..1), past the pixel-ratio cap and the dynamic scale; 0 or
// less gives the choice back to them. For measuring what the cap and the scale save (bench/browser).
EMSCRIPTEN_KEEPALIVE void hs_fix_render_scale(float scale) {
  if (g_app) g_app->session.FixRenderScale(scale > 0 ? std::min(scale, 1.0f) : 0.0f);
}

}  // extern "C"

int main() {
  // The save folder lives in IndexedDB; it is read back before the game opens the store. A read
  // that fails or gets no answer starts the game all the same, marked so that nothing it writes
  // goes over the save that may be there (hs_start reads Module.hsSaveUnreadable).
  EM_ASM({
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    var answered = false;
    var timer = 0;
    var start = function(err) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      if (err) {
        console.warn('hoopsiege: reading the save from IndexedDB failed', err);
        Module.hsSaveUnreadable = true;
      }
      if (window.hsOnReady) window.hsOnReady();
      else Module._hs_start();
    };
    timer = setTimeout(function() { start('no answer in ' + $0 + ' s'); }, $0 * 1000);
    try {
      FS.syncfs(true, start);
    } catch (e) {
      start(e);
    }
  }, 2 * kSyncTimeoutSeconds);
  StartPreparing();
  emscripten_async_call([](void*) { FinishPreparing(); }, nullptr, 0);
  return 0;
}
