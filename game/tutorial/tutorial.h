// tutorial.h: the first level's four guided steps and the second level's one-time reminder.
//
// On the first level (stored index 0) the set-up, before the first frame, starts the balance at 0,
// holds the fast-time control off, makes the first skill choice come after one experience grant,
// and cuts the waves down to a single one of 6 enemies 6 s apart. Then, each behind a dark overlay
// whose hole leaves one thing visible, at time scale 0:
//   1. 4.2 s of real time after play begins, the shot timer, for 2 s of real time;
//   2. 2.5 s of game time after the first coin appears, that coin, until it is tapped;
//   3. 11 s of game time after that tap, a barrel made for the step, until it is tapped;
//   4. 5 s of game time after the barrel tap, the fast-time dial, for 3 s of real time; from here on
//      taps speed time up.
// The coin and the barrel call back into the tutorial (coin.h, barrel.h). A pause that ends (by time
// or by a tap on the tutorial level) never resumes the game behind the open skill cards. Nothing is
// stored for the first level: every attempt plays the whole tutorial again.
//
// The pauses belong to the scene: a reload in the middle of one (the pause overlay's restart) ends
// it, and the next attempt starts at time scale 1 (or at fast time, if a tap set it meanwhile).
//
// The coin and barrel steps cannot stick. While one waits, its object takes every tap whose ray
// passes through it, even with another coin standing in front (UIManager::highlighted, which the
// touch dispatch reads), and its ring follows it on screen every frame. When the object can no
// longer take its tap (a barrel that a coin tap let roll on into the wall and that blew up there, a
// coin shrunk away) the step ends as its tap would end it, and the barrel's end still brings the
// speed-up step. Once the level has ended, an open step
// closes (no overlay stays over the result panels) and no further step opens.
//
// On the second level the main overlay reminds the player of the fast-time dial once, the first
// time that level is played ("TutorialFinish" records it): for 3 s from the start of play, when
// the dial has come on screen, with the hole kept on the dial as it pops up, the hand and the
// speed-up text.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs {
class CutoutMask;
class Image;
class Label;
class RectTransform;
}  // namespace hs

namespace hs::game {

class Tutorial : public Singleton<Tutorial> {
 public:
  static constexpr std::string_view kTypeName = "Tutorial";
  static constexpr std::string_view kFinishKey = "TutorialFinish";
  static constexpr std::string_view kShotTimerText = "Shoot Timer";
  static constexpr std::string_view kSpeedUpText = "TAP TAP to Speed up";
  static constexpr int kTutorialWaveEnemies = 6;
  static constexpr float kTutorialWaveSpawnTime = 6;

  // Content.
  Ref<GameObject> tutorialPanel;  // the main overlay: the cut-out cover, the hand and the two texts
  Ref<CutoutMask> cutoutMask;
  Ref<Image> hand;
  Ref<Label> tutorialText1;  // the shot-timer step's text
  Ref<Label> tutorialText;   // the speed-up step's text
  bool isTutorialActive = false;  // kept for the designer; nothing reads it
  Ref<Image> secondImage;    // what the shot-timer step leaves visible
  Ref<Image> thirdImage;     // what the speed-up step leaves visible
  Ref<GameObject> tutorialPanel2;  // the coin overlay
  Ref<RectTransform> coinImage;
  bool isCoinDone = false;  // a coin has claimed the coin step
  Ref<GameObject> tutorialPanel3;  // the barrel overlay
  TemplateRef barrel;
  Ref<RectTransform> barrelImage;

  // The coin step, claimed by the first coin of the tutorial level (its shape already off).
  void CoinTutorial(Transform& coin);
  // The barrel step, run by the coin step.
  void BarrelTutorial();
  // The speed-up step, started by a barrel tap on the tutorial level.
  void SecondTutorial();
  // Ends a tutorial pause: the time scale goes back to 1, unless the skill cards are open, which
  // hold the game themselves and resume it when they close.
  void ResumeUnlessHeld();
  // A coin was tapped on the tutorial level: play resumes, the coin overlay goes (its step ends).
  void OnCoinTapped();
  // The barrel was tapped on the tutorial level: its step ends and the speed-up step is scheduled.
  void OnBarrelTapped();

  // The coin or barrel step waiting for its tap, if any.
  enum class WaitingStep { None, Coin, Barrel };
  [[nodiscard]] WaitingStep waitingStep() const noexcept { return waiting_; }

  void OnStart() override;
  // Keeps the open step's ring on its object and the main overlay's hole on its HUD element, and
  // ends a step whose object has gone or whose level has ended.
  void LateUpdate() override;
  // Torn down with its scene in the middle of a pause: the pause ends with it.
  void OnDestroy() override;

 private:
  void SetUpTutorialLevel();
  void ScheduleReminder();
  void ShowReminder();
  void TutorialStart();
  void FinishTutorial();
  void OpenWaitingStep(WaitingStep step, GameObject& object);
  void EndCoinStep();
  void EndBarrelStep();
  void CloseWaitingStep();
  [[nodiscard]] bool WaitingObjectGone() const;
  [[nodiscard]] bool LevelEnded() const;
  void SetTimeScale(float scale);
  void ShowPanel(const Ref<GameObject>& panel, bool shown);
  void FitHole(const Ref<Image>& target);
  void PlaceOver(const Ref<RectTransform>& highlight, const Transform& object);
  void HighlightForTaps(GameObject* object);

  WaitingStep waiting_ = WaitingStep::None;
  Ref<GameObject> waitingObject_;  // the coin or barrel of the waiting step
  Ref<Image> holeTarget_;          // what the main overlay's hole is kept on while it shows
  bool speedUpScheduled_ = false;  // the barrel step has ended, by its tap or without it
  bool holding_ = false;           // a step's pause holds the game at time scale 0
};

}  // namespace hs::game
