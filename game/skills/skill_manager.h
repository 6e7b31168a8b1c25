// skill_manager.h: the hub of the skill bars.
//
// Relays each bar's signal as the game-wide shot event of its ball kind (bar 0 OnShotNormal, bar 1
// OnShotFire, bar 2 OnShotBomb), which the characters of that kind answer; lets the rate skills
// shorten a bar's period. The developer key L starts the normal bar without its character.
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
