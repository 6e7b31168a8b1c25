#include "game/results/result_panels.h"

#include "game/core/economy_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "platform/math/format.h"
#include "platform/effects/ui_particle_emitter.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

namespace {

void Show(Transform* t) {
  if (t) t->gameObject().SetActive(true);
}

}  // namespace

const char* SuccessPanel::WaveSuffix() const {
  // The index has already advanced when the count runs: 1 means the first level was just won.
  return LevelManager::Instance(engine())->Level() == 1 ? "/1" : "/10";
}

void ResultPanel::ShowPanel() {
  Sequence seq = OwnedSequence(*this);
  if (Image* back = gameObject().GetComponent<Image>()) {
    seq.Append(TweenMember<&Image::alpha, &Image::SetAlpha>(*back, kFadeAlpha, kFadeSeconds).SetEase(Ease::Linear));
  }
  auto transformOf = [](const Ref<RectTransform>& r) -> Transform* { return r ? &r->transform() : nullptr; };
  Transform* lines[] = {transformOf(timeTextTransform), transformOf(waveTextTransform),
                        transformOf(enemyTextTransform), transformOf(goldTextTransform)};
  seq.AppendCallback([t = Ref<Transform>(lines[0])] { Show(t.Get()); });
  for (int i = 0; i < 4; ++i) {
    if (Transform* t = lines[i]) seq.Append(DoScale(*t, Vec3{0, 0, 0}, kPopSeconds).From().SetEase(Ease::OutBack));
    else seq.AppendInterval(kPopSeconds);
    seq.AppendCallback([this, i] { CountLine(static_cast<Line>(i)); });
    seq.AppendInterval(kLineInterval);
    if (i < 3) {
      seq.AppendCallback([t = Ref<Transform>(lines[i + 1])] { Show(t.Get()); });
    } else if (Burst()) {
      seq.AppendCallback([this] {
        UIParticleEmitter* burst = Burst();
        if (!burst) return;
        // The burst leaves from its place on the panel: put its emitter there before it shows.
        if (auto* rt = burst->gameObject().GetComponent<RectTransform>()) {
          const Vec2 p = rt->ScreenPosition();
          burst->transform().SetPosition({p.x, p.y, 0});
        }
        burst->gameObject().SetActive(true);
      });
      seq.AppendInterval(kBurstWait);
    }
  }
  seq.AppendCallback([this] {
    Transform* button = nextLevel.Get();
    if (!button) return;
    button->gameObject().SetActive(true);
    DoScale(*button, Vec3{0, 0, 0}, kButtonSeconds).From().SetEase(Ease::Linear);
  });
}

void ResultPanel::CountLine(Line line) {
  int start = 0;
  int target = 0;
  Label* label = nullptr;
  switch (line) {
    case Line::Time:
      label = timeText.Get();
      if (UIManager* ui = UIManager::Instance(engine()); ui && ui->wavePanel) target = ui->wavePanel->count;
      break;
    case Line::Wave:
      label = waveText.Get();
      start = 1;
      target = EnemyManager::Instance(engine())->waveCount + 1;
      break;
    case Line::Enemy:
      label = enemyText.Get();
      target = EnemyManager::Instance(engine())->enemyCount;
      break;
    case Line::Gold:
      label = goldText.Get();
      target = static_cast<int>(EconomyManager::Instance(engine())->Coin());  // truncated towards zero
      break;
  }
  if (!label) return;
  Ref<Label> ref(label);
  // Each line counts on its own value; the label keeps its content text until the first update.
  engine().tweens().Int(start, target, kCountSeconds, [this, ref, line](int value) {
    Label* l = ref.Get();
    if (!l) return;
    switch (line) {
      case Line::Time: l->SetText(FormatMinutesSeconds(value)); break;
      case Line::Wave: l->SetText(FormatInt(value) + WaveSuffix()); break;
      case Line::Enemy:
      case Line::Gold: l->SetText(FormatInt(value)); break;
    }
  }).SetLink(label->objectId().Key());
}

}  // namespace hs::game
