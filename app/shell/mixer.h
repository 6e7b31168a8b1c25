// mixer.h: the front end's audio back end: the game's sound effects and the music, switched apart.
//
// It sits between the engine's AudioSystem and the device's back end. Everything the game plays is
// an effect; the music player plays through PlayMusic. Switching effects off stops every effect
// still sounding and starts no new one (the game is told "no voice", which it takes in its stride);
// switching music off stops the music. With both off nothing plays at all, so a muted phone has no
// audio source running. The game never learns of the switches: it plays, draws its random pitches
// and traces exactly as before, which keeps a muted game and its replay the same game.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace hs::shell {

class Mixer final : public AudioBackend {
 public:
  explicit Mixer(std::unique_ptr<AudioBackend> inner);

  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void Update(float realDt) override;

  // A looping voice on the music channel; the null id while music is off.
  VoiceId PlayMusic(const AudioClipRef& clip, float volume);
  void SetEffectsOn(bool on);
  void SetMusicOn(bool on);
  [[nodiscard]] bool effectsOn() const noexcept { return effectsOn_; }
  [[nodiscard]] bool musicOn() const noexcept { return musicOn_; }
  // Voices of either channel still sounding.
  [[nodiscard]] size_t liveVoices() const;

  [[nodiscard]] AudioBackend& inner() noexcept { return *inner_; }

 protected:
  void OnMasterChanged() noexcept override;

 private:
  void Forget(VoiceId voice);
  void StopAll(std::vector<VoiceId>& voices);

  std::unique_ptr<AudioBackend> inner_;
  std::vector<VoiceId> effects_;  // voices started for the game, pruned as they end
  std::vector<VoiceId> music_;
  bool effectsOn_ = true, musicOn_ = true;
};

}  // namespace hs::shell
