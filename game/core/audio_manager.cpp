/*
 * Resolves an effect id to a name, finds the entry carrying it and plays that clip through the
 * source looked up at start.
 */
#include "game/core/audio_manager.h"

#include "platform/audio/audio_source.h"

namespace hs::game {

std::string_view AudioManager::Name(SoundClip id) noexcept {
  switch (id) {
    case SoundClip::Fire: return "Fire";
    case SoundClip::BasketHit: return "BasketHit";
    case SoundClip::EnemyHit: return "EnemyHit";
    case SoundClip::WallHit: return "WallHit";
    case SoundClip::Button: return "Button";
  }
  return "";
}

void AudioManager::OnStart() { source_ = Ref<AudioSource>(gameObject().GetComponent<AudioSource>()); }

void AudioManager::PlaySound(SoundClip id) {
  const std::string_view name = Name(id);
  const SoundClips* entry = nullptr;
  for (const SoundClips& e : soundClips) {
    if (e.SoundName == name) {
      entry = &e;
      break;
    }
  }
  if (!entry || !entry->enable) return;
  // Drawn before the source check, so a random-pitch entry advances the engine's generator even
  // when no source exists.
  const float pitch = entry->randomPitch ? engine().random().Range(entry->minPitch, entry->maxPitch) : 1.0f;
  AudioSource* source = source_.Get();
  if (!source) return;
  // Pitch belongs to the source, so a plain entry must write 1 or it would inherit the previous
  // random pitch.
  source->SetPitch(pitch);
  source->PlayOneShot(entry->clip, entry->volume);
}

std::string_view AudioManager::IdOf(const AudioClip& clip) const noexcept {
  for (const SoundClips& e : soundClips)
    if (e.clip.get() == &clip) return e.SoundName;
  return {};
}

}  // namespace hs::game
