/*
 * Keeps the two switches in the store as integers, 1 for on and 0 for off; a missing key reads as
 * on.
 */
#include "app/shell/settings.h"

namespace hs::shell {

namespace {

bool ReadSwitch(const KeyValueStore& store, std::string_view key) noexcept {
  const int v = store.GetInt(key, 1);
  return v != 0;  // 0 is off; 1, and anything a damaged save holds, is the default
}

void WriteSwitch(KeyValueStore& store, std::string_view key, bool on) {
  const int v = on ? 1 : 0;
  // A stored 5 reads as on but differs from 1, so saving replaces it; a missing key is written
  // too.
  if (store.HasKey(key) && store.GetInt(key, -1) == v) return;
  store.SetInt(key, v);
}

}  // namespace

Settings Settings::Load(const KeyValueStore& store) noexcept {
  Settings s;
  s.sound = ReadSwitch(store, kSoundKey);
  s.music = ReadSwitch(store, kMusicKey);
  return s;
}

void Settings::Save(KeyValueStore& store) const {
  WriteSwitch(store, kSoundKey, sound);
  WriteSwitch(store, kMusicKey, music);
}

}  // namespace hs::shell
