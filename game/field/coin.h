// coin.h: the coin that dead enemies leave in the lane, and the experience grant.
//
// A coin hovers where it was made (bobbing down to y = 2 and back every 6 s, one turn every 4 s)
// and sends a burst of HUD particles into the experience bar. A tap flies it into the HUD's coin
// icon in 0.5 s, riding with the camera, and pays 5 coins when it arrives; a second tap changes
// nothing. Everything runs in scaled time, so a paused game freezes coins in the air.
//
// On the first level the first coin made is the tutorial's: it switches its own shape off (it
// cannot be tapped yet) and hands itself to the tutorial's coin step, and every coin tap there puts
// the time scale back to 1 (unless the skill cards hold the game) and hides the coin overlay.
//
// An object carrying XP adds 2 to the wave panel's experience 1.2 s of game time after its first
// frame; the grant does not depend on that object still existing.
#pragma once

#include "game/field/mesh_material.h"
#include "game/field/touchable.h"
#include "platform/core/engine.h"

namespace hs::game {

class Coin : public Component, public ITouchable {
 public:
  static constexpr float kValue = 5;
  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kBobHeight = 2;
  static constexpr float kBobSeconds = 3;
  static constexpr float kTurnSeconds = 4;
  static constexpr float kIconDepth = 60;  // how far in front of the camera the flight ends

  // Content.
  TemplateRef xpParticle;  // the HUD experience effect made under the canvas
  MeshMaterial whiteMat;   // the hit flash's look

  void Touch() override;
  [[nodiscard]] bool IsTouched() const noexcept { return isTouched_; }

  void OnStart() override;
  // Content may call "DestroyIt" (shrink away) and "OpenHitFlash" (start the flash) by name.
  bool OnMessage(std::string_view name) override;

 private:
  void StartHitFlash();
  void DestroyIt();
  void SpawnXpEffect();

  bool isTouched_ = false;
  MeshMaterial myMat_;
};

class XP : public Component {
 public:
  static constexpr float kAmount = 2;
  static constexpr float kDelay = 1.2f;

  void OnStart() override;
};

}  // namespace hs::game
