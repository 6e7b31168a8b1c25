// audio_source.cpp: one-shots, the source's own clip, and live volume, pitch and mute.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace hs {

AudioSystem* AudioSource::System() const noexcept { return engine().GetSystem<AudioSystem>(); }

void AudioSource::SetPitch(float pitch) {
  pitch_ = ClampPitch(pitch);
  if (AudioSystem* audio = System(); audio && !main_.IsNull()) audio->backend().SetVoicePitch(main_, pitch_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioSystem* audio = System();
  if (!audio) return;
  if (!main_.IsNull()) audio->backend().SetVoiceVolume(main_, Gain(1));
  for (const OneShot& s : oneShots_) audio->backend().SetVoiceVolume(s.voice, Gain(s.volumeScale));
}

void AudioSource::ForgetFinished() {
  const AudioSystem* audio = System();
  std::erase_if(oneShots_, [audio](const OneShot& s) { return !audio || !audio->backend().IsPlaying(s.voice); });
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  AudioSystem* audio = System();
  if (!audio || !oneShot || mute_) return;
  ForgetFinished();
  const float scale = std::isfinite(volumeScale) && volumeScale > 0 ? volumeScale : 0.0f;
  const VoiceId voice = audio->Play(oneShot, pitch_, Gain(scale));
  if (!voice.IsNull()) oneShots_.push_back({voice, scale});
}

void AudioSource::Play() {
  AudioSystem* audio = System();
  if (!audio || !clip) return;
  if (!main_.IsNull()) audio->backend().Stop(main_);
  main_ = audio->Play(clip, pitch_, Gain(1), loop);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = System(); audio && !main_.IsNull()) audio->backend().Stop(main_);
  main_ = {};
}

bool AudioSource::isPlaying() const {
  const AudioSystem* audio = System();
  if (!audio) return false;
  if (!main_.IsNull() && audio->backend().IsPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [audio](const OneShot& s) { return audio->backend().IsPlaying(s.voice); });
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* audio = System())
    for (const OneShot& s : oneShots_) audio->backend().Stop(s.voice);
  oneShots_.clear();
}

}  // namespace hs
