// audio_source.h: the component that plays sounds from an object.
//
// A source has a pitch, a volume and a mute switch, and plays two ways:
//   PlayOneShot(clip, volumeScale)  fire and forget, at volume x volumeScale; one-shots overlap, a
//                                   new one never cuts an earlier one (every sound effect of the
//                                   game is one);
//   Play() / Stop()                 the source's own `clip`, restarted by each Play, looping when
//                                   `loop` is set (`clip` and `loop` take effect at the next Play).
// Volume and mute act at once on everything the source is playing. Pitch acts at once on its own
// clip, while each one-shot keeps the pitch it started with: callers set a fresh random pitch before
// each effect, and that must not bend the effects still ringing. A muted source starts no one-shots
// (nothing is played or traced); Play() while muted starts the clip silent, so unmuting brings it in.
// Disabling or destroying the source stops everything it started.
//
// Needs: an AudioSystem in the engine (audio_system.h); without one the source is silent.
#pragma once

#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/object.h"

namespace hs {

class AudioSource final : public Component {
 public:
  explicit AudioSource(AudioClipRef clip = nullptr) : clip(std::move(clip)) {}

  AudioClipRef clip;
  bool loop = false;

  [[nodiscard]] float pitch() const noexcept { return pitch_; }
  // Clamped to AudioSystem::kMinPitch..kMaxPitch.
  void SetPitch(float pitch);
  [[nodiscard]] float volume() const noexcept { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  [[nodiscard]] bool mute() const noexcept { return mute_; }
  void SetMute(bool mute);

  // Plays `clip` once at volume x volumeScale (a negative scale reads as 0).
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1);
  void Play();
  // Stops the source's own clip; one-shots ring out.
  void Stop();
  // The source's own clip or any of its one-shots still sounds.
  [[nodiscard]] bool isPlaying() const;

  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  [[nodiscard]] AudioSystem* System() const noexcept;
  [[nodiscard]] float Gain(float scale) const noexcept { return mute_ ? 0.0f : volume_ * scale; }
  void ApplyVolume();
  void ForgetFinished();

  float pitch_ = 1;
  float volume_ = 1;
  bool mute_ = false;
  VoiceId main_;
  std::vector<OneShot> oneShots_;
};

}  // namespace hs
