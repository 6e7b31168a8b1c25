// web_main.cpp: the browser front end.
//
// Start-up: main() mounts the save folder (IDBFS) and reads it back from IndexedDB; when that is
// done the page's script calls hs_start, which makes the WebGL 2 context, the renderer and the game
// and starts the frame loop. The page shows "Tap to play" over the canvas: the tap calls
// hs_unlock_audio from inside the gesture, the only moment a browser lets a page start sound.
//
// Input: touches and the mouse on the canvas through html5.h, every handled event prevented (with
// `touch-action: none` on the canvas) so the page never scrolls, zooms or fakes mouse clicks. The
// first finger down is the game's pointer. Positions are CSS pixels times the device pixel ratio,
// the canvas's real resolution.
//
// The game pauses while the page is hidden: the engine does not step and the sound is muted.
// Saves: after each write of the key-value store the folder is synced to IndexedDB, never with two
// syncs in flight (a write during a sync asks for one more when it ends).
//
// A few exported functions let the browser test read what the page shows: a label's text, a
// button's rectangle on the page, the stored keys.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/web/deferred_audio.h"
#include "game/content/content.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/screen_view.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSaveDir = "/save";
constexpr const char* kContentDir = "/content";
constexpr float kMaxAspect = 9.0f / 16.0f;  // wider screens (a desktop browser) get a letterbox

struct App {
  hs::Engine engine;
  std::unique_ptr<hs::render::Renderer> renderer;
  hs::web::DeferredAudioBackend* audio = nullptr;
  hs::render::Viewport viewport;
  int canvasWidth = 0, canvasHeight = 0;
  double pixelRatio = 1;
  double lastTime = 0;
  bool visible = true;
  bool syncing = false, syncPending = false;
  long touchId = -1;  // the finger that is the game's pointer
};

App* g_app = nullptr;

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

// Sizes the canvas to its CSS box at the device's resolution and letterboxes the game into it.
void Resize(App& app) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  app.pixelRatio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(cssW * app.pixelRatio + 0.5));
  const int h = std::max(1, static_cast<int>(cssH * app.pixelRatio + 0.5));
  if (w != app.canvasWidth || h != app.canvasHeight) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    app.canvasWidth = w;
    app.canvasHeight = h;
  }
  hs::render::Viewport v{0, 0, w, h};
  if (static_cast<float>(w) / static_cast<float>(h) > kMaxAspect) {
    v.width = static_cast<int>(static_cast<float>(h) * kMaxAspect + 0.5f);
    v.x = (w - v.width) / 2;
  }
  app.viewport = v;
  app.engine.input().SetScreenSize(v.width, v.height);
}

// A point on the canvas in CSS pixels as a pixel of the game's screen.
hs::Vec2 ToScreen(const App& app, double cssX, double cssY) {
  const double top = app.canvasHeight - (app.viewport.y + app.viewport.height);
  return {static_cast<float>(cssX * app.pixelRatio - app.viewport.x), static_cast<float>(cssY * app.pixelRatio - top)};
}

void Frame() {
  App& app = *g_app;
  Resize(app);
  const double now = emscripten_get_now() / 1000.0;
  const double dt = app.lastTime > 0 ? now - app.lastTime : 1.0 / 60;
  app.lastTime = now;
  if (app.visible) app.engine.Step(static_cast<float>(dt));
  app.renderer->Render(app.engine, app.viewport, app.canvasWidth, app.canvasHeight);
}

void RequestSync(App& app) {
  if (app.syncing) {
    app.syncPending = true;
    return;
  }
  app.syncing = true;
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.warn('hoopsiege: saving to IndexedDB failed', err);
      Module._hs_sync_done();
    });
  });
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
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && app.touchId < 0) {
      app.touchId = t.identifier;
      app.engine.input().QueuePointerDown(p);
    } else if (t.identifier == app.touchId) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        app.engine.input().QueuePointerMove(p);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        app.engine.input().QueuePointerUp(p);
        app.touchId = -1;
      }
    }
  }
  return EM_TRUE;  // prevents scrolling, zooming and the emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* /*user*/) {
  App& app = *g_app;
  const hs::Vec2 p = ToScreen(app, e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) app.engine.input().QueuePointerDown(p);
  else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) app.engine.input().QueuePointerUp(p);
  else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) app.engine.input().QueuePointerMove(p);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* /*user*/) {
  if (e->repeat) return EM_TRUE;
  const auto key = KeyFromCode(e->code);
  if (!key) return EM_FALSE;  // the browser keeps its own keys (reload, developer tools)
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && *key == hs::Key::M && g_app->audio) g_app->audio->SetMuted(!g_app->audio->muted());
  g_app->engine.input().QueueKey(*key, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* /*user*/) {
  App& app = *g_app;
  app.visible = !e->hidden;
  // Frames do not come while hidden; the first one back must not count the time away.
  app.lastTime = 0;
  if (app.audio) app.audio->SetMasterVolume(app.visible ? 1.0f : 0.0f);
  return EM_FALSE;
}

}  // namespace

extern "C" {

// Called by the page once the save folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE int hs_start() {
  if (g_app) return 1;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.antialias = EM_TRUE;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    ShowError("this browser has no WebGL 2");
    return 0;
  }
  emscripten_webgl_make_context_current(ctx);

  auto loaded = hs::game::LoadContent(kContentDir);
  if (auto* err = std::get_if<hs::game::ContentError>(&loaded)) {
    ShowError("bad content: " + err->message);
    return 0;
  }
  std::string error;
  auto renderer = hs::render::Renderer::Create(ReadFile(std::string(kContentDir) + "/fonts/DejaVuSans-Bold.ttf"), error);
  if (!renderer) {
    ShowError("renderer: " + error);
    return 0;
  }

  g_app = new App();
  App& app = *g_app;
  app.renderer = std::move(renderer);
  app.engine.random().Seed(static_cast<uint64_t>(emscripten_get_now() * 1000));
  hs::game::GameSetup setup;
  setup.content = std::make_shared<const hs::game::GameContent>(std::get<hs::game::GameContent>(std::move(loaded)));
  setup.saveDir = kSaveDir;
  setup.audioBackend = [&app] {
    auto deferred = std::make_unique<hs::web::DeferredAudioBackend>();
    app.audio = deferred.get();
    return deferred;
  };
  hs::game::InstallGame(app.engine, setup);
  app.engine.store().afterWrite = [&app] { RequestSync(app); };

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
  Resize(app);
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 1;
}

// Called from the "Tap to play" handler, inside the user's gesture.
EMSCRIPTEN_KEEPALIVE void hs_unlock_audio() {
  if (!g_app || !g_app->audio || g_app->audio->attached()) return;
  g_app->audio->Attach(hs::CreateOpenALAudioBackend([](std::string_view m) {
    std::fprintf(stderr, "hoopsiege: no sound: %.*s\n", static_cast<int>(m.size()), m.data());
  }));
}

EMSCRIPTEN_KEEPALIVE void hs_sync_done() {
  App& app = *g_app;
  app.syncing = false;
  if (app.syncPending) {
    app.syncPending = false;
    RequestSync(app);
  }
}

// The text of the label at that path ("HUD/WavePanel/Timer"), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* hs_label_text(const char* path) {
  static std::string out;
  out.clear();
  if (!g_app) return out.c_str();
  for (hs::Label* l : g_app->engine.FindObjectsOfType<hs::Label>())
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
  hs::Button* b = hs::UISystem::Install(g_app->engine).FindButton(name);
  const hs::RectTransform* rt = b ? b->gameObject().GetComponent<hs::RectTransform>() : nullptr;
  if (!rt) return out.c_str();
  const hs::Rect r = rt->ScreenRect();
  const App& app = *g_app;
  const double top = app.canvasHeight - (app.viewport.y + app.viewport.height);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.1f %.1f %.1f %.1f", (r.x + app.viewport.x) / app.pixelRatio,
                (r.y + top) / app.pixelRatio, r.w / app.pixelRatio, r.h / app.pixelRatio);
  out = buf;
  return out.c_str();
}

// What the player sees of the field (game/scenes/screen_view.h): one line per coin, barrel and living
// enemy, "kind id x y placement flags": id a number naming the object while it lives, x and y in
// CSS pixels of the page, placement "visible", "offscreen" or "hud", flags a word each ("tapped",
// "arriving", "beyond") or "-".
EMSCRIPTEN_KEEPALIVE const char* hs_field_objects() {
  static std::string out;
  out.clear();
  if (!g_app) return out.c_str();
  const App& app = *g_app;
  const double top = app.canvasHeight - (app.viewport.y + app.viewport.height);
  static constexpr const char* kPlacement[] = {"visible", "offscreen", "hud"};
  for (const hs::game::FieldObjectView& o : hs::game::LookAtScreen(g_app->engine).objects) {
    std::string flags = o.tapped ? "tapped" : "";
    if (o.arriving) flags += flags.empty() ? "arriving" : ",arriving";
    if (o.beyondSpawnLine) flags += flags.empty() ? "beyond" : ",beyond";
    const hs::GameObject* object = o.object.Get();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %llu %.1f %.1f %s %s\n", std::string(hs::game::FieldKindName(o.kind)).c_str(),
                  static_cast<unsigned long long>(object ? object->objectId().Key() : 0),
                  (o.screen.x + app.viewport.x) / app.pixelRatio, (o.screen.y + top) / app.pixelRatio,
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
    hs::KeyValueStore& store = g_app->engine.store();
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

// 1 when every write of the store has reached IndexedDB.
EMSCRIPTEN_KEEPALIVE int hs_save_synced() { return g_app && !g_app->syncing && !g_app->syncPending ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int hs_frame_count() { return g_app ? static_cast<int>(g_app->engine.clock().frameCount()) : 0; }

}  // extern "C"

int main() {
  // The save folder lives in IndexedDB; it is read back before the game opens the store.
  EM_ASM({
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, function(err) {
      if (err) console.warn('hoopsiege: reading the save from IndexedDB failed', err);
      if (window.hsOnReady) window.hsOnReady();
      else Module._hs_start();
    });
  });
  return 0;
}
