/*
 * Builds the level at creation from the stored index, and advances that index when the level is
 * won. Reads and writes share one range and keep the cached field equal to the index last read or
 * written.
 */
#include "game/core/level_manager.h"

#include <algorithm>

#include "game/core/game_manager.h"
#include "platform/ui/label.h"

namespace hs::game {

int LevelManager::Level() {
  // The field is public and may hold any number, so it is clamped before serving as the default.
  const int fallback = std::clamp(level, 0, kMaxLevelIndex);
  level = engine().store().GetIntInRange(kLevelKey, fallback, 0, kMaxLevelIndex);
  return level;
}

void LevelManager::SetLevel(int value) {
  value = std::clamp(value, 0, kMaxLevelIndex);
  level = value;
  engine().store().SetInt(kLevelKey, value);
}

void LevelManager::InstantiateLevel() {
  const int index = Level();
  const TemplateRef* chosen = nullptr;
  // With five designed levels, indexes 0 to 4 play in order and 5 onward draws from the pool.
  if (index >= 0 && index < LevelCount()) {
    chosen = &levels[static_cast<size_t>(index)];
  } else if (!randomLevels.empty()) {
    const int r = engine().random().Range(0, static_cast<int>(randomLevels.size()));
    chosen = &randomLevels[static_cast<size_t>(r)];
  }
  if (!chosen || !*chosen) return;  // the content check guarantees a pool; stay safe without one
  GameObject& root = engine().Instantiate(**chosen);
  currentLevel_ = Ref<game::Level>(root.GetComponent<game::Level>());
  // The menu names the level about to be played: a random level by the template drawn for it.
  if (Label* text = levelText.Get(); text && currentLevel_)
    text->SetText("<color=#ff8c1a>LEVEL " + std::to_string(static_cast<long long>(index) + 1) + "</color>\n" +
                  currentLevel_->title);
}

void LevelManager::RestartLevel() {
  engine().tweens().Clear();
  GameManager::Instance(engine())->RestartLevel();
}

void LevelManager::OnCreate() { InstantiateLevel(); }

void LevelManager::OnStart() {
  GameManager::Instance(engine())->OnGameSuccess.Subscribe(*this, [this] {
    // The index moves first, so OnLevelComplete listeners already read the next level: winning
    // index 0 shows them 1.
    SetLevel(Level() + 1);
    OnLevelComplete.Raise();
  });
}

void CameraManager::OpenCam(int index) {
  // Cameras that are already active stay active.
  if (index < 0 || index >= static_cast<int>(cams.size())) return;
  if (GameObject* cam = cams[static_cast<size_t>(index)].Get()) cam->SetActive(true);
}

}  // namespace hs::game
