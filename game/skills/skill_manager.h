// skill_manager.h: the hub of the skill bars.
//
// Relays each bar's signal as the game-wide shot event of its ball kind (bar 0 OnShotNormal, bar 1
// OnShotFire, bar 2 OnShotBomb), which the characters of that kind answer; carries isGameFinish,
// which stops the bars when the level ends; lets the rate skills shorten a bar's period. The
// developer key L starts the normal bar without its character.
//
// The game flow (game/core) never calls it: it sets isGameFinish itself, answering the GameManager's
// OnGameSuccess and OnGameFail, to which it subscribes when it is made (the level scene makes the
// GameManager before it). With no GameManager in the engine (a bar row under test) the flag changes
// only when set by hand.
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
  bool isGameFinish = false;  // set when the level is won or lost: no bar starts a new period

  // The three bars, by ball kind. Set by the scene builder before the manager is enabled.
  void SetSkillBars(std::vector<Ref<SkillBar>> bars);
  [[nodiscard]] SkillBar* skillBar(int index) const noexcept;
  [[nodiscard]] size_t skillBarCount() const noexcept { return skillBars_.size(); }
  // The shot event of a ball kind, or null for an index outside 0..2.
  [[nodiscard]] Event* ShotEvent(int ballType) noexcept;

  // The period of bar `skillIndex` shortens by `time` seconds.
  void ChangeTime(int skillIndex, float time);

  void OnCreate() override;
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
