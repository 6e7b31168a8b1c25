#include "game/core/loading_manager.h"
#include "game/scenes/scenes.h"
#include "platform/ui/ui_build.h"

namespace hs::game {

void BuildBootScene(Engine& engine, const GameContent& content) {
  GameObject& loader = engine.CreateObject("LoadingManager");
  loader.AddComponent<LoadingManager>().controlTime = content.settings.controlTime;

  // A logo for the moment the loader waits.
  Canvas& canvas = engine.CreateObject("BootCanvas").AddComponent<Canvas>();
  canvas.gameObject().AddComponent<RectTransform>().StretchToParent();
  Transform* root = &canvas.transform();
  ui::AddImage(engine, "Backdrop", root, {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, "backdrop", {0.07f, 0.09f, 0.16f});
  ui::AddLabel(engine, "Title", root, {{0.5f, 0.42f}, {0, 0}, {1000, 200}}, "HOOP SIEGE", 140,
               {1.0f, 0.55f, 0.1f});
  ui::AddLabel(engine, "Loading", root, {{0.5f, 0.6f}, {0, 0}, {800, 100}}, "Loading...", 56);
}

}  // namespace hs::game
