#include "game/skills/skill_manager.h"

#include "game/core/game_manager.h"
#include "game/skills/skill_bar.h"

namespace hs::game {

void SkillManager::SetSkillBars(std::vector<Ref<SkillBar>> bars) {
  skillBars_ = std::move(bars);
  // Bars handed over after the manager was enabled (a manager made on first lookup) still relay.
  if (enabledOnce_) HookRelays();
}

SkillBar* SkillManager::skillBar(int index) const noexcept {
  if (index < 0 || index >= static_cast<int>(skillBars_.size())) return nullptr;
  return skillBars_[static_cast<size_t>(index)].Get();
}

Event* SkillManager::ShotEvent(int ballType) noexcept {
  switch (ballType) {
    case 0: return &OnShotNormal;
    case 1: return &OnShotFire;
    case 2: return &OnShotBomb;
    default: return nullptr;
  }
}

void SkillManager::ChangeTime(int skillIndex, float time) {
  if (SkillBar* bar = skillBar(skillIndex)) bar->ChangeTime(time);
}

void SkillManager::OnCreate() {
  // Existing, not Instance: a bar row without a game (tests) must not get a GameManager of its own.
  GameManager* gm = GameManager::Existing(engine());
  if (!gm) return;
  gm->OnGameSuccess.Subscribe(*this, [this] { isGameFinish = true; });
  gm->OnGameFail.Subscribe(*this, [this] { isGameFinish = true; });
}

void SkillManager::OnEnable() {
  enabledOnce_ = true;
  HookRelays();
}

void SkillManager::HookRelays() {
  if (SkillBar* bar = skillBar(0)) bar->OnShotReady.Subscribe(*this, [this] { NormalShot(); });
  if (SkillBar* bar = skillBar(1)) bar->OnShotReady.Subscribe(*this, [this] { FireShot(); });
  if (SkillBar* bar = skillBar(2)) bar->OnShotReady.Subscribe(*this, [this] { BombShot(); });
}

void SkillManager::Update() {
  // Developer shortcut: L starts the normal bar early; it runs down once and then waits, as no
  // character reports an enemy before character 0 is shown.
  if (engine().input().GetKeyDown(Key::L))
    if (SkillBar* bar = skillBar(0)) bar->SetIsSkillActive(true);
}

void SkillManager::NormalShot() {
  if (!OnShotNormal.empty()) OnShotNormal.Raise();
}
void SkillManager::FireShot() {
  if (!OnShotFire.empty()) OnShotFire.Raise();
}
void SkillManager::BombShot() {
  if (!OnShotBomb.empty()) OnShotBomb.Raise();
}

}  // namespace hs::game
