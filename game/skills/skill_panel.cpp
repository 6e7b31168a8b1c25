#include "game/skills/skill_panel.h"

#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"

namespace hs::game {

void SkillPanel::OnEnable() {
  engine().clock().SetTimeScale(0);
  if (UIManager* ui = UIManager::Instance()) ui->isGameStop = true;
}

void SkillPanel::Close() {
  if (UIManager* ui = UIManager::Instance()) {
    ui->isGameStop = false;
    if (WavePanel* panel = ui->wavePanel.Get()) panel->NextLevel();
  }
  engine().clock().SetTimeScale(1);
  gameObject().SetActive(false);
}

}  // namespace hs::game
