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
// stored for the
// first level: every attempt plays the whole tutorial again. On the second level the main overlay is
// shown once for 3 s, the first time that level is loaded ("TutorialFinish" records it).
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

  void OnStart() override;

 private:
  void SetUpTutorialLevel();
  void ShowReminder();
  void TutorialStart();
  void FinishTutorial();
  void SetTimeScale(float scale);
  void ShowPanel(const Ref<GameObject>& panel, bool shown);
  void FitHole(const Ref<Image>& target);
  void PlaceOver(const Ref<RectTransform>& highlight, const Transform& object);
};

}  // namespace hs::game
