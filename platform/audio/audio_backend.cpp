// audio_backend.cpp: master settings and the silent back end.
#include "platform/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace hs {

void AudioBackend::SetMasterVolume(float volume) noexcept {
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  OnMasterChanged();
}

void AudioBackend::SetMuted(bool muted) noexcept {
  muted_ = muted;
  OnMasterChanged();
}

// ---- NullAudioBackend ---------------------------------------------------------------------------

VoiceId NullAudioBackend::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  if (!clip) return {};
  played_.push_back({clip->name(), pitch, volume, loop});
  const VoiceId id{nextId_++};
  voices_.push_back({id, clip->length(), played_.back()});
  return id;
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) noexcept {
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const noexcept {
  for (const Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

std::vector<PlayedSound> NullAudioBackend::sounding() const {
  std::vector<PlayedSound> out;
  for (const Voice& v : voices_) out.push_back(v.sound);
  return out;
}

void NullAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->sound.volume = volume;
}

void NullAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->sound.pitch = pitch;
}

void NullAudioBackend::Update(float realDt) {
  if (!(realDt > 0)) return;
  for (Voice& v : voices_)
    if (!v.sound.loop) v.remaining -= static_cast<double>(realDt) * v.sound.pitch;
  std::erase_if(voices_, [](const Voice& v) { return !v.sound.loop && v.remaining <= 0; });
}

}  // namespace hs
