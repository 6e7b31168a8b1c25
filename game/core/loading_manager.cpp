#include "game/core/loading_manager.h"

namespace hs::game {

void LoadingManager::OnStart() {
  StartRoutine([this, t = 0.0f, waited = false]() mutable {
    if (waited && t >= 1) {
      engine().LoadScene(engine().activeSceneIndex() + 1);
      return Wait::Done();
    }
    waited = true;
    if (engine().analytics().IsInitialized()) t = 1;
    // A controlTime of 0 means "do not wait": the division would give infinity, which is >= 1 too.
    t += controlTime > 0 ? engine().clock().deltaTime() / controlTime : 1.0f;
    return Wait::NextFrame();
  });
}

}  // namespace hs::game
