// audio_backend.h: what plays sounds: the interface, and the silent back end that only keeps a record.
//
// A back end starts clips as voices (a pitch, a volume, a loop flag each), stops them, reports
// whether they still sound, and applies a master volume and mute on top of everything. The game
// reaches it through the AudioSystem (audio_system.h); the OpenAL back end (openal/) plays through
// the device, and NullAudioBackend serves the headless program and the tests: it plays nothing,
// keeps a list of what it was asked to play, and counts each voice down in real time (a clip of
// 0.5 s at pitch 2 ends after 0.25 s) so that "is it still playing" answers as a device would.
//
// Pitch scales speed and frequency together (2: an octave up, half as long). Volumes are linear
// gains, 0 silent and 1 the clip's own level.
//
// Needs: nothing beyond the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace hs {

// A playing sound; the null id (0) names none. Ids are not reused while a back end lives.
struct VoiceId {
  uint32_t value = 0;
  [[nodiscard]] constexpr bool IsNull() const noexcept { return value == 0; }
  constexpr bool operator==(const VoiceId&) const = default;
};

class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // Starts `clip`; gives the voice, or the null id when it could not play.
  virtual VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  [[nodiscard]] virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;
  // Once per frame with the frame's real time: sounds play on while the game is paused.
  virtual void Update(float realDt) = 0;

  // The gain over every voice, 0..1, and a switch that silences all of them.
  void SetMasterVolume(float volume) noexcept;
  [[nodiscard]] float masterVolume() const noexcept { return masterVolume_; }
  void SetMuted(bool muted) noexcept;
  [[nodiscard]] bool muted() const noexcept { return muted_; }
  [[nodiscard]] float masterGain() const noexcept { return muted_ ? 0.0f : masterVolume_; }

 protected:
  // The master volume or mute changed; a device back end applies masterGain().
  virtual void OnMasterChanged() noexcept {}

 private:
  float masterVolume_ = 1;
  bool muted_ = false;
};

// What a headless run was asked to play.
struct PlayedSound {
  std::string clip;
  float pitch = 1;
  float volume = 1;
  bool loop = false;
  bool operator==(const PlayedSound&) const = default;
};

class NullAudioBackend final : public AudioBackend {
 public:
  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void Update(float realDt) override;

  // Every Play call, in order, with the values it was given.
  [[nodiscard]] const std::vector<PlayedSound>& played() const noexcept { return played_; }
  void ClearPlayed() noexcept { played_.clear(); }
  [[nodiscard]] size_t activeVoices() const noexcept { return voices_.size(); }
  // The voices sounding now, oldest first, with their present pitch and volume.
  [[nodiscard]] std::vector<PlayedSound> sounding() const;

 private:
  struct Voice {
    VoiceId id;
    double remaining;  // seconds of the clip still to play
    PlayedSound sound;
  };
  [[nodiscard]] Voice* Find(VoiceId voice) noexcept;
  [[nodiscard]] const Voice* Find(VoiceId voice) const noexcept;

  std::vector<Voice> voices_;
  std::vector<PlayedSound> played_;
  uint32_t nextId_ = 1;
};

}  // namespace hs
