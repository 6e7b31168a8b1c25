// openal_backend.h: the audio back end that plays through the device with OpenAL.
//
// It opens the default device and keeps a pool of sources: kInitialSources to begin with, one more
// whenever every source is sounding, up to kMaxSources or the platform's own limit. Each clip is
// uploaded to a buffer once, on its first play, as 16-bit mono, and the buffer is kept (with a
// reference to its clip) until the back end closes. A play takes an idle source; a sound that is
// playing is never cut for a new one: when no source is idle and the pool cannot grow, the new
// sound is dropped quietly (its Play gives the null voice, and droppedCount() counts it). Pitch is
// AL_PITCH, volume AL_GAIN; the master volume and mute are the listener's gain. Sources play
// without 3D placement: the game's sounds are all flat.
//
// CreateOpenALAudioBackend is the usual way in: when no device opens (a machine without sound, a
// container), it says so once and hands back a NullAudioBackend, so the game runs on silently.
//
// Needs: OpenAL (OpenAL Soft on the desktop, emscripten's OpenAL in the browser).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_backend.h"

namespace hs {

class OpenALAudioBackend final : public AudioBackend {
 public:
  static constexpr int kInitialSources = 16;
  static constexpr int kMaxSources = 256;  // OpenAL Soft's usual limit; the device may give fewer

  // The back end on the default device, or nullptr with the reason in `error`.
  [[nodiscard]] static std::unique_ptr<OpenALAudioBackend> Open(std::string& error);
  ~OpenALAudioBackend() override;

  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void Update(float realDt) override;

  [[nodiscard]] int sourceCount() const noexcept;
  // Plays dropped because every source was sounding and no more could be had.
  [[nodiscard]] uint64_t droppedCount() const noexcept;

 protected:
  void OnMasterChanged() noexcept override;

 private:
  struct Impl;
  explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The OpenAL back end when the device opens; else `message` (stderr when empty) hears why, once,
// and a NullAudioBackend comes back.
[[nodiscard]] std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(
    const std::function<void(std::string_view)>& message = {});

}  // namespace hs
