#include "game/skills/skill_bar.h"

#include <cmath>

#include "game/core/level_manager.h"
#include "game/content/skill_kinds.h"
#include "game/core/upgrade_manager.h"
#include "game/skills/skill_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

namespace {

// The level has ended (won or lost). Asked without making a SkillManager: a bar alone runs on.
bool GameFinished(Engine& engine) {
  const SkillManager* skills = SkillManager::Existing(engine);
  return skills && skills->isGameFinish;
}

}  // namespace

void SkillBar::SetIsSkillActive(bool value) {
  isSkillActive = value;
  if (!value || isSkillStart_) return;
  if (Image* own = gameObject().GetComponent<Image>()) own->SetEnabled(true);
  isSkillStart_ = true;
  StartLoop();
}

void SkillBar::StartLoop() {
  // Bars already started show their icon; this one's is still off, so it does not count itself.
  if (Transform* row = transform().parent()) {
    size_t started = 0;
    for (Transform* child : row->children()) {
      const SkillBar* bar = child->gameObject().GetComponent<SkillBar>();
      const Image* icon = bar ? bar->skillImage.Get() : nullptr;
      if (icon && icon->enabled()) ++started;
    }
    transform().SetSiblingIndex(started);
  }
  if (Image* icon = skillImage.Get()) {
    icon->SetEnabled(true);
    const Level* level = engine().FindObjectOfType<Level>();
    const int look = level ? level->ballIconIndex : 0;
    if (look >= 0 && look < static_cast<int>(skillImages.size())) icon->SetSprite(skillImages[static_cast<size_t>(look)]);
  }
  Trace& trace = engine().trace();
  if (trace.enabled())
    trace.Emit("barStart", {{"bar", gameObject().name}, {"place", static_cast<int>(transform().GetSiblingIndex())},
                            {"period", EffectivePeriod()}});
  FillNewImage();
}

float SkillBar::EffectivePeriod() const noexcept {
  const UpgradeManager* upgrades = UpgradeManager::Instance(engine());
  const float period = PeriodAfter(needTime, 0, upgrades ? upgrades->rateValue : 0);
  // Not `period > floor ? ...`: a NaN period also gets the floor.
  return period >= kMinSkillPeriod ? period : kMinSkillPeriod;
}

void SkillBar::FillNewImage() {
  if (GameFinished(engine())) return;  // the level is over: the bar stops for good
  periodStart_ = engine().clock().time();
  const float period = EffectivePeriod();
  // The period is over when the fill has run down; the bar then waits for an enemy.
  auto done = [self = Ref<SkillBar>(this)] {
    if (SkillBar* bar = self.Get(); bar && !GameFinished(bar->engine())) bar->checkEnemy_ = true;
  };
  if (Image* image = fill.Get()) {
    image->SetFillAmount(1);
    TweenMember<&Image::fillAmount, &Image::SetFillAmount>(*image, 0, period).SetEase(Ease::Linear).OnComplete(done);
  } else {
    DelayedCall(*this, period, done).SetTarget(objectId().Key());
  }
}

void SkillBar::Update() {
  if (!checkEnemy_ || !IsEnemyActive) return;
  checkEnemy_ = false;
  Trace& trace = engine().trace();
  if (trace.enabled()) {
    // Game milliseconds since the period that has just ended began: its length plus any wait.
    const double waited = engine().clock().time() - periodStart_;
    trace.Emit("shotReady", {{"bar", gameObject().name}, {"ms", static_cast<int>(std::lround(waited * 1000))}});
  }
  FillNewImage();  // the fill jumps back to 1 and runs down again
  OnShotReady.Raise();
}

void SkillBarRow::Layout() {
  const auto& bars = transform().children();
  const float first = -spacing * static_cast<float>(bars.size() > 0 ? bars.size() - 1 : 0) / 2;
  for (size_t i = 0; i < bars.size(); ++i)
    if (RectTransform* rt = bars[i]->gameObject().GetComponent<RectTransform>())
      rt->SetAnchoredPosition({first + spacing * static_cast<float>(i), 0});
}

}  // namespace hs::game
