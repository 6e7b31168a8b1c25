/*
 * Forwards playback to one wrapped back end and lists the voices it starts, effects from Play and
 * music from PlayMusic. Both channels use the back end's own ids, so calls on a voice pass
 * straight through; the lists serve to silence or count a channel.
 */
#include "app/shell/mixer.h"

#include <algorithm>

namespace hs::shell {

// A null argument becomes a NullAudioBackend, so the other methods use inner_ without a check.
Mixer::Mixer(std::unique_ptr<AudioBackend> inner) : inner_(inner ? std::move(inner) : std::make_unique<NullAudioBackend>()) {}

VoiceId Mixer::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  if (!effectsOn_) return {};
  // Pruning at each play keeps the list from growing: with three listed and two ended, it holds
  // two afterwards.
  std::erase_if(effects_, [this](VoiceId v) { return !inner_->IsPlaying(v); });
  const VoiceId v = inner_->Play(clip, pitch, volume, loop);
  if (!v.IsNull()) effects_.push_back(v);
  return v;
}

VoiceId Mixer::PlayMusic(const AudioClipRef& clip, float volume) {
  if (!musicOn_ || !clip) return {};
  const VoiceId v = inner_->Play(clip, 1, volume, true);
  if (!v.IsNull()) music_.push_back(v);
  return v;
}

// The id does not tell its channel, so both lists are searched.
void Mixer::Forget(VoiceId voice) {
  std::erase(effects_, voice);
  std::erase(music_, voice);
}

void Mixer::Stop(VoiceId voice) {
  inner_->Stop(voice);
  Forget(voice);
}

bool Mixer::IsPlaying(VoiceId voice) const { return inner_->IsPlaying(voice); }
void Mixer::SetVoiceVolume(VoiceId voice, float volume) { inner_->SetVoiceVolume(voice, volume); }
void Mixer::SetVoicePitch(VoiceId voice, float pitch) { inner_->SetVoicePitch(voice, pitch); }
void Mixer::Update(float realDt) { inner_->Update(realDt); }

void Mixer::StopAll(std::vector<VoiceId>& voices) {
  // Stop on a copy: a back end may call back, and the list is ours to clear afterwards.
  const std::vector<VoiceId> stopping = voices;
  voices.clear();
  for (VoiceId v : stopping) inner_->Stop(v);
}

void Mixer::SetEffectsOn(bool on) {
  // The flag changes before the stops, so a Play made during them gets the null id.
  effectsOn_ = on;
  if (!on) StopAll(effects_);
}

void Mixer::SetMusicOn(bool on) {
  musicOn_ = on;
  if (!on) StopAll(music_);
}

size_t Mixer::liveVoices() const {
  size_t n = 0;
  for (VoiceId v : effects_) n += inner_->IsPlaying(v) ? 1 : 0;
  for (VoiceId v : music_) n += inner_->IsPlaying(v) ? 1 : 0;
  return n;
}

void Mixer::OnMasterChanged() noexcept {
  inner_->SetMasterVolume(masterVolume());
  inner_->SetMuted(muted());
}

}  // namespace hs::shell
