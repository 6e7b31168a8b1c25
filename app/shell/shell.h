// shell.h: what the front ends add around the game: pause, settings, music, recording.
//
// The shell sits between a front end (the desktop window, the browser page) and the engine. The
// front end hands it every input and calls Frame once per displayed frame; the shell decides what
// reaches the game:
//   - Pause: the pause button in the HUD during play, Escape or P, a window that loses focus or a
//     page that is hidden. While paused the engine is not stepped at all, so no timer, wave, tween
//     or routine of the game moves, and the game never learns it was paused; only the save store
//     is still handed its changes each frame (a setting switched in the overlay is written while
//     paused, as in play). The overlay offers Resume, Sound on/off, Music on/off, Restart level
//     (the game's own restart) and, where the front end has them, Save replay and Quit.
//   - Settings: sound and music on/off, kept in the save store (settings.h); the on-screen mute
//     button (phones) and the M key switch both together.
//   - Music: the content's loop (music.h), quiet under the effects, playing while the game runs and
//     music is on, stopped while paused. The loop is synthesised when first wanted, after the first
//     frame, so that it does not hold up the first picture.
//   - Recording: every input the engine is given, with the frame it went into and each frame's
//     time (recorder.h); the shell's own buttons and keys are not the game's and are not recorded.
// The shell's controls are UI objects in the engine's scene on a canvas above the HUD, rebuilt
// after every scene load; taps on them are taken before the game sees them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/input_event.h"
#include "app/shell/mixer.h"
#include "app/shell/recorder.h"
#include "app/shell/settings.h"
#include "app/sim/outcome.h"
#include "platform/audio/music.h"
#include "platform/core/engine.h"

namespace hs {
class Button;
class Label;
}  // namespace hs

namespace hs::shell {

struct ShellOptions {
  bool touchControls = false;  // an on-screen mute button (phones and tablets)
  bool canQuit = false;        // a Quit button in the overlay (the desktop)
  bool canSaveReplay = false;  // a Save replay button in the overlay (the browser)
  std::optional<MusicParams> music;
};

class Shell {
 public:
  static constexpr int kCanvasSortOrder = 1000;  // above every canvas of the game

  // `mixer` is the audio back end the engine's AudioSystem plays through, or null (no sound).
  Shell(Engine& engine, Mixer* mixer, ShellOptions options);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // ---- input, in pixels of the engine's screen (top-left origin) --------------------------------
  // Every input of every device (input_event.h) comes in here: the shell takes its own and passes
  // the rest to the game, by the calls below.
  void Handle(const InputEvent& event);
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  // Gives true when the key was the shell's (Escape or P opening or closing the overlay, anywhere
  // in the level scene; M muting); every other key goes on to the game unless it is paused.
  // Escape while loading is not taken.
  bool Key(Key key, bool down);
  // The window lost focus or the page was hidden. In play the game pauses, and stays paused until
  // the player resumes it. Elsewhere (loading, the menu, a result panel) there is nothing to lose,
  // and a menu that shows "paused" when a window opens behind another would only puzzle.
  void FocusLost();
  // The screen (the letterboxed game area) in pixels; recorded when it changes.
  void SetScreenSize(int width, int height);

  // ---- the frame --------------------------------------------------------------------------------
  // Steps the engine by `realDt` unless paused, then brings the overlay and the music up to date.
  void Frame(float realDt);

  [[nodiscard]] bool paused() const noexcept { return paused_; }

  void Pause();
  void Resume();
  void RestartLevel();

  [[nodiscard]] const Settings& settings() const noexcept { return settings_; }
  void SetSettings(Settings s);
  // The one mute: everything off, or (when already silent) everything on.
  void ToggleMute();

  // A line in the overlay on how the save stands ("Progress saved on this device").
  void SetSaveStatus(std::string text);
  // A short note under the top bar, where it hides no control, for `seconds` of real time; a pause
  // hides it and holds its time (the overlay's status line says how the save stands).
  void ShowToast(std::string text, float seconds = 2.5f);

  // ---- recording ---------------------------------------------------------------------------------
  // Starts recording into `sink` (the desktop's file), or into memory when `sink` is null (the
  // browser's, for Save replay). Call after InstallGame and before the first Frame.
  void StartRecording(Recorder::Sink sink, std::string_view recordedBy, uint64_t seed, size_t maxBytes = SIZE_MAX);
  [[nodiscard]] bool recording() const noexcept { return recorder_ != nullptr; }
  [[nodiscard]] bool recordingStopped() const noexcept { return recorder_ && recorder_->stopped(); }
  // The recording made in memory so far, ended with the outcome reached now; empty when none.
  [[nodiscard]] std::string ReplaySnapshot();
  // Ends the recording with the outcome reached (the desktop, when the game closes).
  void EndRecording();

  std::function<void()> onQuit;
  std::function<void()> onSaveReplay;

  // Grows whenever what the shell shows changes; a front end that draws only on change while the
  // game is paused compares it.
  [[nodiscard]] unsigned revision() const noexcept { return revision_; }
  [[nodiscard]] Mixer* mixer() const noexcept { return mixer_; }

 private:
  struct Ui;
  void BuildUi();
  void RefreshUi();
  void UpdateMusic();
  void ApplySettings();
  [[nodiscard]] Button* ShellButtonAt(Vec2 p) const;
  void ForwardPointerUp(Vec2 p);

  Engine& engine_;
  Mixer* mixer_;
  ShellOptions options_;
  Settings settings_;
  std::unique_ptr<Ui> ui_;
  bool paused_ = false;
  bool resumed_ = false;
  unsigned revision_ = 1;
  // The pointer went down on a shell control (kept until it comes up), or went to the game.
  Ref<Button> pressed_;
  bool gamePointerDown_ = false;
  Vec2 lastPointer_{};
  std::string saveStatus_;
  std::string toast_;
  float toastLeft_ = 0;
  AudioClipRef musicClip_;  // made on the first frame after the first that wants it (UpdateMusic)
  float musicVolume_ = 0;
  uint64_t frames_ = 0;  // calls of Frame so far
  VoiceId musicVoice_;
  std::unique_ptr<Recorder> recorder_;
  std::string memoryRecording_;
  sim::AnalyticsLog analytics_;
};

}  // namespace hs::shell
