// cosmetics.h: small behaviours that give objects a look of their own; no other code reads them.
//
//   HandAnim        the tutorial's pointing hand pulses: +0.2 on every axis and back, 0.3 s each
//                   way, in real time, so it keeps pulsing while a step holds the game at scale 0.
//   TextAnim        a label pulses: +0.1 and back, 0.7 s each way, in game time (it stops while paused).
//   LookAtCam       after every frame's updates, turns its object so that its forward axis points
//                   from the main camera to the object: a flat sign built to be read along its
//                   forward axis always faces the player, whichever camera is live.
//   BombFloorImage  after every frame's updates, puts back the world rotation its object had on its
//                   first frame, so it keeps lying flat while its parent rolls.
//   CutoutFollow    after every frame's updates, keeps a cut-out's hole fitted over a highlight
//                   that other code moves (the tutorial's coin and barrel overlays).
//   deneme          a developer test of the clip player on its object: "Idle" at first; the key A
//                   cross-fades to "Shoot" and, `delay` game seconds after each press, back to "Idle".
#pragma once

#include "platform/core/engine.h"

namespace hs {
class CutoutMask;
class RectTransform;
}  // namespace hs

namespace hs::game {

class HandAnim : public Component {
 public:
  void OnStart() override;
};

class TextAnim : public Component {
 public:
  void OnStart() override;
};

class LookAtCam : public Component {
 public:
  void OnStart() override;
  void LateUpdate() override;

 private:
  Ref<Transform> camTransform_;
};

class BombFloorImage : public Component {
 public:
  void OnStart() override;
  void LateUpdate() override;

 private:
  Quat rotation_{};
};

class CutoutFollow : public Component {
 public:
  Ref<CutoutMask> mask;
  Ref<RectTransform> target;

  void OnEnable() override { LateUpdate(); }
  void LateUpdate() override;
};

class deneme : public Component {
 public:
  float delay = 0.5f;  // content: game seconds before returning to "Idle"

  void OnStart() override;
  void Update() override;
};

}  // namespace hs::game
