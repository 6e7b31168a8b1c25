// audio_system.cpp: the one door from sources to the back end.
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace hs {

float ClampPitch(float pitch) noexcept {
  if (std::isnan(pitch)) return 1;
  return std::clamp(pitch, AudioSystem::kMinPitch, AudioSystem::kMaxPitch);
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

void AudioSystem::Step(Engine& engine) { backend_->Update(engine.clock().unscaledDeltaTime()); }

VoiceId AudioSystem::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  if (!clip) return {};
  pitch = ClampPitch(pitch);
  volume = std::isfinite(volume) && volume > 0 ? volume : 0.0f;
  if (onPlay) onPlay(*clip, pitch, volume);
  return backend_->Play(clip, pitch, volume, loop);
}

}  // namespace hs
