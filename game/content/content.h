// content.h: every number a designer sets, loaded from content/ and checked at start-up.
//
// LoadContent reads the files of the content folder, checks every rule the game relies on (list
// lengths, indexes in range, pools large enough) and gives either the whole content or one message
// naming the file, the field and the rule. Nothing is read from the save store here, and nothing
// is written anywhere: a bad content folder stops start-up before the game touches the save.
// The browser reads the same content baked at build time instead (baked_content.h); only the native
// builds have these loaders.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <optional>

#include "platform/audio/music.h"
#include "platform/audio/synth.h"
#include "platform/effects/particle_preset.h"
#include "platform/math/math.h"

namespace hs::game {

struct CameraDef {
  std::string name;
  Vec3 position{};
  Vec3 euler{};  // degrees
  float fieldOfView = 60;
  float fitAspect = 0;  // the screen shape the view is framed for, kept in width on narrower ones; 0: off
  int priority = 10;
  bool active = false;  // as the designer left it in the scene
  bool operator==(const CameraDef&) const = default;
};

struct LevelDef {
  std::string name;
  std::string title;  // what the menu calls it ("Schoolyard"); the name when left out
  int camIndex = 0;
  int range = 60;
  int ballIconIndex = 0;
  std::vector<std::string> enemies;  // enemy template names
  float wallZ = 0;                   // where the wall stands on the lane
  bool operator==(const LevelDef&) const = default;
};

struct SoundDef {
  std::string SoundName;
  bool enable = true;
  float volume = 1;
  bool randomPitch = false;
  float minPitch = 1;
  float maxPitch = 1;
  SynthParams synth;  // how the clip is made
  bool operator==(const SoundDef&) const = default;
};

struct GameSettings {
  int fps = 60;
  float controlTime = 5;
  float analyticsInitSeconds = 0.5f;
  float wallHealth = 100;
  float chronometerSpeed = 90;
  std::vector<float> needLevelValue;
  float damageValue = 0;
  float hpValue = 0;
  float rateValue = 0;
  bool operator==(const GameSettings&) const = default;
};

struct EnemyContent;
struct PlayerContent;
struct FieldContent;

struct GameContent {
  GameSettings settings;
  std::vector<CameraDef> cameras;
  std::vector<LevelDef> levels;
  std::vector<LevelDef> randomLevels;
  std::vector<SoundDef> sounds;
  std::optional<MusicParams> music;  // the front ends' music loop; none: no music
  // The particle effects by name: the engine's built-in presets, each changed or joined by the
  // entries of the optional particles.json (platform/effects/particle_preset_json.h). Every effect a
  // content file names is checked against this library.
  ParticlePresetLibrary particles = ParticlePresetLibrary::BuiltIn();
  // Each subsystem's own content (subsystem_content.h); set by LoadContent, null after ParseContent.
  std::shared_ptr<const EnemyContent> enemies;
  std::shared_ptr<const PlayerContent> player;
  std::shared_ptr<const FieldContent> field;

  // The subsystems' content compares by which copy it is; SameContent (content_compare.h) compares
  // it by value.
  bool operator==(const GameContent&) const = default;
};

// The effect of that name from the content's library. The content check has made sure every name
// the files use is there; a name that is not (a programming fault) gives the default preset.
[[nodiscard]] const ParticlePreset& EffectPreset(const GameContent& content, std::string_view name);

struct ContentError {
  std::string message;
};

// Loads <dir>/game.json, levels.json and sounds.json, particles.json when there is one, then each
// subsystem's files. Files are named in messages relative to the content folder's parent
// ("content/levels.json").
[[nodiscard]] std::variant<GameContent, ContentError> LoadContent(const std::filesystem::path& dir);

// The same checks on texts already in memory (tests give broken files this way).
struct ContentFiles {
  std::string label;  // "content"
  std::string game, levels, sounds;
};
[[nodiscard]] std::variant<GameContent, ContentError> ParseContent(const ContentFiles& files);

}  // namespace hs::game
