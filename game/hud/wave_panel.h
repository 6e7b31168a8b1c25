// wave_panel.h: the HUD strip shown during play: elapsed time, wave caption, experience bar.
//
// The timer counts whole seconds of real time from the start of play (it neither speeds up in fast
// time nor stops while paused) and keeps counting after the level ends, until the scene reloads.
// A full experience bar opens the skill cards unless the level has ended. Every change of the bar
// (a grant, the developer key E, the reset for the next threshold after a card is picked) is traced
// as "experience" with the value, the threshold it is measured against and the bar's fraction.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace hs {
class Label;
class Slider;
}  // namespace hs

namespace hs::game {

class WavePanel : public Component {
 public:
  Ref<Label> timerText;
  Ref<Label> waveText;
  Ref<Slider> slider;
  std::vector<float> needLevelValue;
  int count = 0;  // elapsed whole seconds since play began

  [[nodiscard]] float SliderValue() const noexcept { return sliderValue_; }
  void SetSliderValue(float value);
  void StartTime();
  void NextLevel();
  [[nodiscard]] int currentLevel() const noexcept { return currentLevel_; }

  void OnStart() override;
  void Update() override;

 private:
  void BarUpdate();
  void TraceBar(float fraction);
  [[nodiscard]] float CurrentNeed() const noexcept;

  float sliderValue_ = 0;
  int currentLevel_ = 0;
};

}  // namespace hs::game
