// audio_manager.h: the game's sound effects, one-shots on one audio source.
//
// Callers name an effect by id; the first entry of the list with that exact name decides: a
// disabled entry plays nothing, otherwise the source's pitch is set (random within the entry's range,
// or 1) and the clip starts as a one-shot with the entry's volume. One-shots overlap. An id without
// an entry plays nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/singleton.h"

namespace hs {
class AudioClip;
class AudioSource;
}  // namespace hs

namespace hs::game {

// One designer-made effect entry.
struct SoundClips {
  std::string SoundName;
  bool enable = false;
  std::shared_ptr<const AudioClip> clip;
  float volume = 0;
  bool randomPitch = false;
  float minPitch = 0;
  float maxPitch = 0;
};

class AudioManager : public Singleton<AudioManager> {
 public:
  static constexpr std::string_view kTypeName = "AudioManager";

  enum class SoundClip { Fire = 0, BasketHit = 1, EnemyHit = 2, WallHit = 3, Button = 4 };
  [[nodiscard]] static std::string_view Name(SoundClip id) noexcept;

  SoundClip soundClip = SoundClip::Fire;  // kept for the designer; nothing reads it
  std::vector<SoundClips> soundClips;

  void PlaySound(SoundClip id);
  // The effect that plays `clip`: the name of the entry holding it, or "" when no entry does.
  [[nodiscard]] std::string_view IdOf(const AudioClip& clip) const noexcept;

  void OnStart() override;

 private:
  Ref<AudioSource> source_;
};

}  // namespace hs::game
