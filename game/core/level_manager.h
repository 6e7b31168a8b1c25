// level_manager.h: which level is played, the level template's hand-over, and the level cameras.
//
// The stored level index ("level", 0-based) picks the template: one of the designed levels in play
// order, and once those are exhausted a random one from the pool, drawn anew at every load. The
// template's references reach the managers the moment it is created (the template's builder adds
// the hand-over, see level_templates.cpp), so the HUD, the spawner and the camera are wired before
// any component of the scene runs its first frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/singleton.h"

namespace hs {
class Label;
class Slider;
}  // namespace hs

namespace hs::game {

class Enemy;
class CharacterControl;

// One on the root of each level template; its fields are content.
class Level final : public Component {
 public:
  Ref<Label> currentWallHealthText;
  Ref<Slider> wallSlider;
  Ref<Transform> wallTransform;  // the point enemies walk and throw to; its parent is the wall body
  std::vector<TemplateRef> enemies;
  Ref<CharacterControl> characterControl;
  int ballIconIndex = 0;
  int camIndex = 0;
  int range = 0;
  std::string title;  // what the menu shows under the level's number
};

class LevelManager : public Singleton<LevelManager> {
 public:
  static constexpr std::string_view kTypeName = "LevelManager";
  static constexpr std::string_view kLevelKey = "level";
  // The legal range of the stored index. Play only ever adds one per won level, so a million
  // levels are far beyond any real save; the cap keeps Level() + 1 (the next level, the 1-based
  // number reported) well inside an int. A stored value outside it (an edited or damaged save)
  // reads as the nearer end: a negative index plays the first level, not a random one.
  static constexpr int kMaxLevelIndex = 999'999;

  Ref<Label> levelText;  // the menu's line naming the coming level: its number and title
  int level = 0;  // cache of the stored index, and the fallback when nothing is stored
  std::vector<TemplateRef> levels;
  std::vector<TemplateRef> randomLevels;
  Event OnLevelComplete;

  // Every read goes to the store (read into 0..kMaxLevelIndex); a write persists at once. The
  // index stops growing at kMaxLevelIndex.
  [[nodiscard]] int Level();
  void SetLevel(int value);
  [[nodiscard]] int LevelCount() const noexcept { return static_cast<int>(levels.size()); }
  [[nodiscard]] game::Level* CurrentLevel() const noexcept { return currentLevel_.Get(); }

  void InstantiateLevel();
  void RestartLevel();
  void NextLevel() { RestartLevel(); }

  void OnCreate() override;
  void OnStart() override;

 private:
  Ref<game::Level> currentLevel_;
};

class CameraManager : public Singleton<CameraManager> {
 public:
  static constexpr std::string_view kTypeName = "CameraManager";
  std::vector<Ref<GameObject>> cams;  // the virtual cameras' objects

  // Activates entry `index`; an index outside the list changes nothing (the content check refuses
  // such a level).
  void OpenCam(int index);
};

}  // namespace hs::game
