// settings.h: the player's settings, kept in the save store under keys of their own.
//
// Sound effects and music, each on or off, default on. The keys start with "settings.", which no
// key of the game can: the game's keys are fixed names and upgrade names followed by "level".
// A stored value other than 0 or 1 (an edited or damaged save) reads as the default, on.
#pragma once

#include <string_view>

#include "platform/store/kv_store.h"

namespace hs::shell {

struct Settings {
  static constexpr std::string_view kSoundKey = "settings.sound";
  static constexpr std::string_view kMusicKey = "settings.music";

  bool sound = true;
  bool music = true;

  [[nodiscard]] static Settings Load(const KeyValueStore& store) noexcept;
  // Writes only the keys whose value differs from what is stored.
  void Save(KeyValueStore& store) const;
  // Everything silent: what the one mute button shows.
  [[nodiscard]] bool silent() const noexcept { return !sound && !music; }
  bool operator==(const Settings&) const = default;
};

}  // namespace hs::shell
