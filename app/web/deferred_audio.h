// deferred_audio.h: an audio back end that stays silent until the page may make sound.
//
// Browsers start audio only from inside a user gesture. The game is installed (and asks for its back
// end) before the player has touched the page, so it gets this one: it plays nothing until Attach
// hands it the real back end, made in the "Tap to play" handler; from then on it forwards every call.
// Master volume and mute set before that are carried over.
#pragma once

#include <memory>

#include "platform/audio/audio_backend.h"

namespace hs::web {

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

}  // namespace hs::web
