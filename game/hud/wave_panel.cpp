#include "game/hud/wave_panel.h"

#include "game/core/game_manager.h"
#include "game/hud/ui_manager.h"
#include "platform/math/format.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

#include <algorithm>

namespace hs::game {

void WavePanel::OnStart() {
  // The panel is hidden before play begins, so this must run before the UIManager's first-frame
  // step hides it: the level scene creates the HUD before the managers (see level_scene.cpp).
  GameManager::Instance(engine())->OnGameStart.Subscribe(*this, [this] { StartTime(); });
}

void WavePanel::Update() {
  // Developer shortcut: E adds one experience pickup's worth.
  if (engine().input().GetKeyDown(Key::E)) SetSliderValue(SliderValue() + 2);
}

void WavePanel::StartTime() {
  // The first step runs at once: the label reads 00:01 as play begins.
  auto step = [this]() {
    ++count;
    if (Label* label = timerText.Get()) label->SetText(FormatMinutesSeconds(count));
    return Wait::RealSeconds(1);
  };
  StartRoutine(step);
}

void WavePanel::NextLevel() {
  ++currentLevel_;
  if (Slider* bar = slider.Get()) bar->SetValue(0);
  sliderValue_ = 0;
  TraceBar(0);
}

void WavePanel::TraceBar(float fraction) {
  Trace& trace = engine().trace();
  if (trace.enabled())
    trace.Emit("experience", {{"value", sliderValue_}, {"need", CurrentNeed()}, {"fraction", fraction}});
}

void WavePanel::SetSliderValue(float value) {
  sliderValue_ = value;
  BarUpdate();
}

float WavePanel::CurrentNeed() const noexcept {
  if (needLevelValue.empty()) return 0;
  // Past the table's end the last threshold keeps applying, instead of reading out of range.
  const size_t i = std::min(static_cast<size_t>(currentLevel_ < 0 ? 0 : currentLevel_), needLevelValue.size() - 1);
  return needLevelValue[i];
}

void WavePanel::BarUpdate() {
  const float need = CurrentNeed();
  float fraction = need == 0 ? 0 : sliderValue_ / need;
  fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
  if (Slider* bar = slider.Get()) bar->SetValue(fraction);
  TraceBar(fraction);
  if (fraction >= 1 && GameManager::Instance(engine())->gameStatus != GameManager::GameStatus::FINISH) {
    if (GameObject* panel = UIManager::Instance(engine())->skillPanel.object()) panel->SetActive(true);
  }
}

}  // namespace hs::game
