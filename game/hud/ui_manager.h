// ui_manager.h: the HUD's hub and the keeper of the wall's health.
//
// Holds the HUD elements other code touches, shows and hides them as a level starts and ends,
// shakes the wall and pops the health label on every hit, and declares the level lost once when the
// wall's health falls below zero, unless the level is over already (a ball thrown before the last
// enemy died can break the wall of a won level). A blow during a shake finishes that shake at the
// wall's rest position and starts a new one from there, so the wall always comes home.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs {
class Label;
class Slider;
class RectTransform;
}  // namespace hs

namespace hs::game {

class WavePanel;
class SkillPanel;

class UIManager : public Singleton<UIManager> {
 public:
  static constexpr std::string_view kTypeName = "UIManager";
  static constexpr std::string_view kFirstAttemptKey = "FirstAttemp";
  // The wall shake: out by the swing along the wall's z, back through the rest to the other side,
  // and home, each move linear over the move time.
  static constexpr float kShakeSwing = 0.15f;
  static constexpr float kShakeMoveSeconds = 0.03f;

  Ref<Transform> canvas;
  Ref<WavePanel> wavePanel;
  Ref<SkillPanel> skillPanel;
  Ref<Label> wallHealthText;
  Ref<GameObject> successPanel;
  Ref<GameObject> failPanel;
  Ref<GameObject> upgrades;
  Ref<Transform> chronometer;
  Ref<RectTransform> newWaveText;
  Ref<Label> countDownText;
  Ref<GameObject> pinkArea;
  Ref<Slider> currentHealthSlider;
  Ref<Transform> coinIcon;
  float wallHealth = 100;  // the base health before the health upgrade
  bool isGameStop = false;
  // The field object a tutorial step points at, while it waits for its tap: the touch dispatch gives
  // it every tap whose ray passes through it, whatever stands in front. Written by the tutorial.
  Ref<GameObject> highlighted;

  [[nodiscard]] float WallHealth() const noexcept { return wallHealth; }
  void SetWallHealth(float value);

  void FinishGame();
  void SuccessGame() {}
  void RestartGame();
  void NewWaveTextAnim();

  void OnCreate() override;
  void OnStart() override;

 private:
  void WallAnim();
  void PopHealthLabel();
  void OnPlayStarted();
  [[nodiscard]] bool LevelOver() const;

  bool isDie_ = false;
};

}  // namespace hs::game
