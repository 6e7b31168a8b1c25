// tap_tap_manager.h: fast time by quick tapping, and the dial that shows it.
//
// Taps less than 0.4 s of game time apart hold the global time scale at 1.55; a slower tap, or
// 1.5 s of game time without a quick tap, brings it back to 1. Taps are ignored while a tutorial
// step or the skill panel holds the game. The dial's hand turns with scaled time, 5.5 times faster
// in fast time, and the dial grows a little while fast time lasts.
#pragma once

#include <string_view>

#include "game/core/singleton.h"

namespace hs::game {

class TapTapManager : public Singleton<TapTapManager> {
 public:
  static constexpr std::string_view kTypeName = "TapTapManager";
  static constexpr float kQuickTap = 0.4f;
  static constexpr float kFastScale = 1.55f;
  static constexpr float kFastHold = 1.5f;

  bool IsTimeFast = false;

  void Update() override;

 private:
  void TapCheck();
  void SpeedUp();

  float currentTapTime_ = 0;
  float previousTapTime_ = 0;
};

class Chronometer : public Component {
 public:
  Ref<Transform> stick;  // the dial's hand
  float speed = 90;      // degrees per second of game time at normal speed

  // The dial shows fast time (it has grown for it); follows TapTapManager::IsTimeFast each frame.
  [[nodiscard]] bool isFast() const noexcept { return isFast_; }

  void Update() override;

 private:
  bool isFast_ = false;
};

}  // namespace hs::game
