// skill_bar.h: the HUD bar that times one ball kind's shots.
//
// A bar starts when its character is shown (IsSkillActive set to true the first time). From then
// on it runs its fill down from 1 to 0 over its period (needTime minus the rate upgrade, read
// afresh for every period, in game time), waits until its character reports an enemy in reach,
// and signals a shot (OnShotReady), starting its next period in the same frame. So a shot is due
// one period after the bar starts, never at once, and again one period after the previous shot,
// or later if no enemy was in reach when the period ended. However far cards and upgrades cut it, a
// period lasts at least kMinSkillPeriod (game/content/skill_kinds.h). Once the level has ended (the
// game state is FINISH) no period starts and a period that ends no longer arms the bar; a bar that
// was already waiting still signals once.
//
// All bars of the HUD are children of one parent that holds nothing but bars. Started bars move to
// the front of that row in the order in which they started.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace hs {
class Image;
}

namespace hs::game {

class SkillBar : public Component {
 public:
  Ref<Image> skillImage;          // the ball icon; disabled until the bar starts
  Ref<Image> fill;                // runs from 1 to 0 over each period
  float needTime = 0;             // the base period in seconds; lowered by the rate skills
  std::vector<int> skillImages;   // icon sprites by the level's ballIconIndex
  bool isSkillActive = false;     // the value last given to IsSkillActive
  bool IsEnemyActive = false;     // written every frame by the bar's character
  Event OnShotReady;

  [[nodiscard]] bool IsSkillActive() const noexcept { return isSkillActive; }
  // Stores the value; the first true starts the bar. False is stored and does not stop it.
  void SetIsSkillActive(bool value);
  // The rest of the start: the bar's place in the row, its icon, the first period.
  void StartLoop();
  void ChangeTime(float time) { needTime -= time; }

  [[nodiscard]] bool isSkillStart() const noexcept { return isSkillStart_; }
  // The period is over and the bar waits for an enemy.
  [[nodiscard]] bool checkEnemy() const noexcept { return checkEnemy_; }
  // This period's length: needTime minus the rate upgrade, never below kMinSkillPeriod.
  [[nodiscard]] float EffectivePeriod() const noexcept;

  void Update() override;

 private:
  void FillNewImage();

  bool isSkillStart_ = false;
  bool checkEnemy_ = false;
  double periodStart_ = 0;  // game time at the start of the current period, for the trace
};

// The row that holds the bars: lays its children out left to right in sibling order, so the bars
// show in the order in which they started.
class SkillBarRow : public Component {
 public:
  float spacing = 170;  // canvas units between the centres of two bars

  void LateUpdate() override { Layout(); }
  void Layout();
};

}  // namespace hs::game
