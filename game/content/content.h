// content.h: every number a designer sets, loaded from content/ and checked at start-up.
//
// LoadContent reads the files of the content folder, checks every rule the game relies on (list
// lengths, indexes in range, pools large enough) and gives either the whole content or one message
// naming the file, the field and the rule. Nothing is read from the save store here, and nothing
// is written anywhere: a bad content folder stops start-up before the game touches the save.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <optional>

#include "platform/audio/music.h"
#include "platform/audio/synth.h"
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
};

struct LevelDef {
  std::string name;
  std::string title;  // what the menu calls it ("Schoolyard"); the name when left out
  int camIndex = 0;
  int range = 60;
  int ballIconIndex = 0;
  std::vector<std::string> enemies;  // enemy template names
  float wallZ = 0;                   // where the wall stands on the lane
};

struct SoundDef {
  std::string SoundName;
  bool enable = true;
  float volume = 1;
  bool randomPitch = false;
  float minPitch = 1;
  float maxPitch = 1;
  SynthParams synth;  // how the clip is made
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
  // Each subsystem's own content (subsystem_content.h); set by LoadContent, null after ParseContent.
  std::shared_ptr<const EnemyContent> enemies;
  std::shared_ptr<const PlayerContent> player;
  std::shared_ptr<const FieldContent> field;
};

struct ContentError {
  std::string message;
};

// Loads <dir>/game.json, levels.json and sounds.json. Files are named in messages relative to the
// content folder's parent ("content/levels.json").
[[nodiscard]] std::variant<GameContent, ContentError> LoadContent(const std::filesystem::path& dir);

// The same checks on texts already in memory (tests give broken files this way).
struct ContentFiles {
  std::string label;  // "content"
  std::string game, levels, sounds;
};
[[nodiscard]] std::variant<GameContent, ContentError> ParseContent(const ContentFiles& files);

}  // namespace hs::game
