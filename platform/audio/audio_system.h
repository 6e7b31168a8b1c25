// audio_system.h: the engine system that owns the audio back end.
//
// The front end adds it in the Late phase with the back end it wants:
//   engine.AddSystem(SystemPhase::Late, std::make_unique<AudioSystem>(CreateOpenALAudioBackend()));
// (the headless program and the tests give none and get a NullAudioBackend). AudioSources find it
// with engine.GetSystem<AudioSystem>() and play through Play(), the one door to the back end: it
// brings pitch and volume into range and calls onPlay first, so the headless trace lists every
// sound, e.g.
//   audio.onPlay = [&](const AudioClip& c, float pitch, float volume) {
//     engine.trace().Emit("sound", {{"clip", c.name()}, {"pitch", pitch}, {"volume", volume}});
//   };
// Each frame the system hands the back end the frame's real time: sounds are not paused with the
// game.
//
// Without an AudioSystem in the engine, sources play nothing.
//
// Needs: platform/core (engine, clock).
#pragma once

#include <functional>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace hs {

class AudioSystem final : public System {
 public:
  using PlayHook = std::function<void(const AudioClip& clip, float pitch, float volume)>;

  static constexpr float kMinPitch = 0.05f;
  static constexpr float kMaxPitch = 4.0f;

  // A null back end gives a NullAudioBackend.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);

  void Step(Engine& engine) override;

  [[nodiscard]] AudioBackend& backend() noexcept { return *backend_; }
  [[nodiscard]] const AudioBackend& backend() const noexcept { return *backend_; }

  // Starts `clip` at a pitch (clamped to kMinPitch..kMaxPitch) and a volume (negative reads as 0).
  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop = false);

  PlayHook onPlay;

 private:
  std::unique_ptr<AudioBackend> backend_;
};

// `pitch` brought into the range every back end accepts; NaN reads as 1.
[[nodiscard]] float ClampPitch(float pitch) noexcept;

}  // namespace hs
