// skill_manager.h: the hub of the skill bars.
//
// Relays each bar's signal as the game-wide shot event of its ball kind (bar 0 OnShotNormal, bar 1
// OnShotFire, bar 2 OnShotBomb), which the characters of that kind answer; carries isGameFinish,
// which stops the bars when the level ends; lets the rate skills shorten a bar's period. The
// developer key L starts the normal bar without its character.
//
// Declared here with the game's shared contracts, because the game flow (GameManager) sets
// isGameFinish; defined with the bars it drives, in game/skills/skill_manager.cpp.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/singleton.h"

namespace hs::game {

class SkillBar;

class SkillManager : public Singleton<SkillManager> {
 public:
  static constexpr std::string_view kTypeName = "SkillManager";

  Event OnShotNormal;
  Event OnShotFire;
  Event OnShotBomb;
  bool isGameFinish = false;  // set by GameManager::Success and Fail: no bar starts a new period

  // The three bars, by ball kind. Set by the scene builder before the manager is enabled.
  void SetSkillBars(std::vector<Ref<SkillBar>> bars);
  [[nodiscard]] SkillBar* skillBar(int index) const noexcept;
  [[nodiscard]] size_t skillBarCount() const noexcept { return skillBars_.size(); }
  // The shot event of a ball kind, or null for an index outside 0..2.
  [[nodiscard]] Event* ShotEvent(int ballType) noexcept;

  // The period of bar `skillIndex` shortens by `time` seconds.
  void ChangeTime(int skillIndex, float time);

  void OnEnable() override;
  void Update() override;

 private:
  void HookRelays();
  void NormalShot();
  void FireShot();
  void BombShot();

  std::vector<Ref<SkillBar>> skillBars_;
  bool enabledOnce_ = false;
};

}  // namespace hs::game
