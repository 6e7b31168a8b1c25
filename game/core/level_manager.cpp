#include "game/core/level_manager.h"

#include "game/core/game_manager.h"

namespace hs::game {

int LevelManager::Level() {
  level = engine().store().GetInt(kLevelKey, level);
  return level;
}

void LevelManager::SetLevel(int value) {
  level = value;
  engine().store().SetInt(kLevelKey, value);
}

void LevelManager::InstantiateLevel() {
  const int index = Level();
  const TemplateRef* chosen = nullptr;
  if (index >= 0 && index < LevelCount()) {
    chosen = &levels[static_cast<size_t>(index)];
  } else if (!randomLevels.empty()) {
    const int r = engine().random().Range(0, static_cast<int>(randomLevels.size()));
    chosen = &randomLevels[static_cast<size_t>(r)];
  }
  if (!chosen || !*chosen) return;  // the content check guarantees a pool; stay safe without one
  GameObject& root = engine().Instantiate(**chosen);
  currentLevel_ = Ref<game::Level>(root.GetComponent<game::Level>());
}

void LevelManager::RestartLevel() {
  engine().tweens().Clear();
  GameManager::Instance()->RestartLevel();
}

void LevelManager::OnCreate() { InstantiateLevel(); }

void LevelManager::OnStart() {
  GameManager::Instance()->OnGameSuccess.Subscribe(*this, [this] {
    SetLevel(Level() + 1);
    OnLevelComplete.Raise();
  });
}

void CameraManager::OpenCam(int index) {
  if (index < 0 || index >= static_cast<int>(cams.size())) return;
  if (GameObject* cam = cams[static_cast<size_t>(index)].Get()) cam->SetActive(true);
}

}  // namespace hs::game
