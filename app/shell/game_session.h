// game_session.h: the game as both front ends run it: the engine with the game installed, the
// shell around it, its sound, its place on the surface and its frame.
//
// A front end (app/desktop's window, app/web's page) is only what differs between them: it makes
// the drawing surface and the renderer, translates its native events into InputEvents, says how
// large its surface is, attaches the sound when it may, and calls Step and Draw once per displayed
// frame. The session does the rest, the same way for both:
//   - set-up: the engine seeded, the game installed with the audio back end the session makes (a
//     Mixer over a DeferredAudioBackend, silent until AttachSound hands it the device: the desktop
//     opens its device after the first frame, the browser inside the "Tap to play" gesture), and
//     the shell (its music is the content's);
//   - the screen: the front end says how large its surface is and where the game's 9:16 area
//     stands on it (screen_fit.h: the desktop letterboxes, the browser fills a tall phone); the
//     session tells the shell and maps between a surface's pixels and the game's screen;
//   - input: Handle takes every event of every device and routes it through the shell, which
//     takes its own and passes the rest to the game (input_event.h says where a new device plugs in);
//   - the frame: Step runs the shell's frame (which steps the engine unless paused) and sets the
//     scene's render scale: dynamic from the frame times (dynamic_resolution.h), at most the cap,
//     unless fixed; Draw renders the engine into the game's area.
// What only one front end has stays there: the desktop's frame pacing, frame-rate line, window keys
// and recording file; the browser's frame pacer, wake lock, save sync and page hooks.
//
// Needs a current GL context (the renderer's) for its whole life; destroy it before the context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/common/dynamic_resolution.h"
#include "app/common/screen_fit.h"
#include "app/shell/deferred_audio.h"
#include "app/shell/input_event.h"
#include "app/shell/shell.h"
#include "game/scenes/game_setup.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace hs::shell {

struct SessionSetup {
  game::GameSetup game;  // the content and the save folder; the session gives it its audio back end
  uint64_t seed = 0;
  ShellOptions shell;    // its music is taken from the content
};

class GameSession {
 public:
  GameSession(std::unique_ptr<render::Renderer> renderer, SessionSetup&& setup);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  [[nodiscard]] Engine& engine() noexcept { return engine_; }
  [[nodiscard]] Shell& shell() noexcept { return shell_; }
  [[nodiscard]] render::Renderer& renderer() noexcept { return *renderer_; }
  [[nodiscard]] uint64_t seed() const noexcept { return seed_; }

  // ---- input ------------------------------------------------------------------------------------
  void Handle(const InputEvent& event) { shell_.Handle(event); }

  // ---- sound ------------------------------------------------------------------------------------
  // The real back end from now on; null: silence (the front end has said why).
  void AttachSound(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    audio_->Attach(std::move(backend));
  }
  [[nodiscard]] bool soundAttached() const noexcept { return audio_->attached(); }
  // The volume of everything (the browser silences a hidden page this way).
  void SetSoundVolume(float volume) { audio_->SetMasterVolume(volume); }
  [[nodiscard]] Mixer& mixer() const noexcept { return *mixer_; }

  // ---- the surface ------------------------------------------------------------------------------
  // The surface's size in pixels, and the game's area on it (frontend::Letterbox or Column); the
  // shell is told the area's size.
  void SetSurface(int width, int height, const render::Viewport& area) {
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    area_ = area;
    shell_.SetScreenSize(area.width, area.height);
  }
  [[nodiscard]] const render::Viewport& area() const noexcept { return area_; }
  [[nodiscard]] int surfaceWidth() const noexcept { return surfaceWidth_; }
  [[nodiscard]] int surfaceHeight() const noexcept { return surfaceHeight_; }
  // A pixel of the surface (top-left origin) as a pixel of the game's screen, and back.
  [[nodiscard]] Vec2 ToGame(double x, double y) const noexcept {
    return frontend::SurfaceToGame(area_, surfaceHeight_, x, y);
  }
  [[nodiscard]] frontend::SurfacePoint ToSurface(Vec2 p) const noexcept {
    return frontend::GameToSurface(area_, surfaceHeight_, p);
  }

  // ---- the frame --------------------------------------------------------------------------------
  // The scene's render scale at most `cap` of the surface's resolution (the browser's pixel-ratio
  // cap); `FixRenderScale` above 0 fixes it (neither capped nor dynamic), 0 gives it back.
  void SetRenderScaleCap(float cap) noexcept { scaleCap_ = cap; }
  void FixRenderScale(float scale) noexcept { fixedScale_ = scale; }
  // One frame of `dt` seconds: the shell's frame, and the render scale for the next draw. `shown`
  // false (a hidden page) runs nothing. Gives true when the game ran (was shown and not paused):
  // only such frames say what the scene costs to draw.
  bool Step(double dt, bool shown = true) {
    // While paused the shell does not step the engine at all: timers, waves and tweens hold.
    const bool running = shown && !shell_.paused();
    if (shown) shell_.Frame(static_cast<float>(dt));
    // Paused frames are slow on purpose: they say nothing of the scene's cost.
    const float dynamic = running ? dynamic_.OnFrame(dt * 1000.0) : dynamic_.scale();
    renderer_->SetRenderScale(fixedScale_ > 0 ? fixedScale_ : dynamic * scaleCap_);
    return running;
  }
  void Draw() { renderer_->Render(engine_, area_, surfaceWidth_, surfaceHeight_); }

  // The end of the session: the engine shut down and the save store closed. False when the store
  // could not write everything (it has said so in a line).
  [[nodiscard]] bool Close();

 private:
  // Seeds the engine and installs the game on it; gives the game's mixer.
  Mixer* Install(game::GameSetup& game);

  Engine engine_;
  uint64_t seed_;
  // Set while the game is installed (Install, before the shell is made, so declared before it);
  // owned by the engine's audio system, the stand-in by the mixer.
  DeferredAudioBackend* audio_ = nullptr;
  Mixer* mixer_ = nullptr;
  Shell shell_;  // made once the game is installed (Install), whose mixer it switches
  std::unique_ptr<render::Renderer> renderer_;
  render::Viewport area_;
  int surfaceWidth_ = 1, surfaceHeight_ = 1;
  frontend::DynamicResolution dynamic_;
  float scaleCap_ = 1;
  float fixedScale_ = 0;
};

}  // namespace hs::shell
