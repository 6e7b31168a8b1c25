// result_panels.h: the success and fail panels that count up a level's result.
//
// The moment a panel is shown it plays one sequence in scaled game time: its background fades in
// (0.1 s), then the time, wave, enemy and gold lines pop in one after another (0.35 s each, out-back)
// and each counts its number up from its start over 0.6 s, the lines 1.35 s apart; finally the button
// that leads on grows in (0.2 s). The success panel shows its celebration burst after the gold line
// and waits 0.2 s more before the button. At a time scale of 1 the lines appear 0.1, 1.45, 2.8 and
// 4.15 s after the panel is shown and the success panel's button has grown in by 5.9 s.
//
// The counts read their targets when they start: the wave panel's elapsed seconds ("mm:ss"), the
// wave index + 1 (followed by "/10", or "/1" on the success panel when the stored level index reads 1,
// which is what winning the one-wave first level leaves), the enemies killed, and the whole coin
// balance.
#pragma once

#include "platform/core/engine.h"

namespace hs {
class Image;
class Label;
class RectTransform;
class UIParticleEmitter;
}  // namespace hs

namespace hs::game {

// What the two panels share: their lines and button. Content fills the fields.
class ResultPanel : public Component {
 public:
  static constexpr float kFadeAlpha = 0.99f;
  static constexpr float kFadeSeconds = 0.1f;
  static constexpr float kPopSeconds = 0.35f;
  static constexpr float kCountSeconds = 0.6f;
  static constexpr float kLineInterval = 1.0f;
  static constexpr float kBurstWait = 0.2f;
  static constexpr float kButtonSeconds = 0.2f;

  Ref<Transform> header;  // the heading; nothing animates it
  Ref<RectTransform> timeTextTransform;
  Ref<Label> timeText;
  Ref<RectTransform> waveTextTransform;
  Ref<Label> waveText;
  Ref<RectTransform> enemyTextTransform;
  Ref<Label> enemyText;
  Ref<RectTransform> goldTextTransform;
  Ref<Label> goldText;
  Ref<Transform> nextLevel;  // the button that leads on

  void OnEnable() override { ShowPanel(); }

 protected:
  // The success panel's burst, or nothing.
  [[nodiscard]] virtual UIParticleEmitter* Burst() const { return nullptr; }
  // "/1" or "/10" after the wave count, read at each update of the count.
  [[nodiscard]] virtual const char* WaveSuffix() const { return "/10"; }

 private:
  void ShowPanel();
  enum class Line { Time, Wave, Enemy, Gold };
  void CountLine(Line line);
};

class SuccessPanel final : public ResultPanel {
 public:
  Ref<UIParticleEmitter> uiPart;  // the celebration burst, hidden until the count-up is over

 protected:
  [[nodiscard]] UIParticleEmitter* Burst() const override { return uiPart.Get(); }
  [[nodiscard]] const char* WaveSuffix() const override;
};

class FailPanel final : public ResultPanel {};

}  // namespace hs::game
