// deferred_audio.h: an audio back end that stays silent until the real one is handed to it.
//
// The game is installed (and asks for its back end) before the real one can, or should, be made:
// browsers start audio only from inside a user gesture, so the page attaches its back end in the
// "Tap to play" handler; the desktop opens its sound device after the first frame is on screen,
// as opening it takes a good share of the start-up. Until Attach it plays nothing; from then on it
// forwards every call. Master volume and mute set before that are carried over.
#pragma once

#include <memory>

#include "platform/audio/audio_backend.h"

namespace hs::shell {

class DeferredAudioBackend final : public AudioBackend {
 public:
  void Attach(std::unique_ptr<AudioBackend> inner) {
    inner_ = std::move(inner);
    OnMasterChanged();
  }
  [[nodiscard]] bool attached() const noexcept { return inner_ != nullptr; }

  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override {
    return inner_ ? inner_->Play(clip, pitch, volume, loop) : VoiceId{};
  }
  void Stop(VoiceId voice) override {
    if (inner_) inner_->Stop(voice);
  }
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override { return inner_ && inner_->IsPlaying(voice); }
  void SetVoiceVolume(VoiceId voice, float volume) override {
    if (inner_) inner_->SetVoiceVolume(voice, volume);
  }
  void SetVoicePitch(VoiceId voice, float pitch) override {
    if (inner_) inner_->SetVoicePitch(voice, pitch);
  }
  void Update(float realDt) override {
    if (inner_) inner_->Update(realDt);
  }

 protected:
  void OnMasterChanged() noexcept override {
    if (!inner_) return;
    inner_->SetMasterVolume(masterVolume());
    inner_->SetMuted(muted());
  }

 private:
  std::unique_ptr<AudioBackend> inner_;
};

}  // namespace hs::shell
