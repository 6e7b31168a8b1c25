#include "game/core/loading_manager.h"

namespace hs::game {

void LoadingManager::OnStart() {
  StartRoutine([this, t = 0.0, waited = false]() mutable {
    // Summed in double with a small tolerance: 300 frames of 1/60 s are exactly 5 s, not 4.99999.
    if (waited && t >= 1 - 1e-6) {
      engine().LoadScene(engine().activeSceneIndex() + 1);
      return Wait::Done();
    }
    waited = true;
    if (engine().analytics().IsInitialized()) t = 1;
    // A controlTime of 0 means "do not wait": the division would give infinity, which is >= 1 too.
    t += controlTime > 0 ? static_cast<double>(engine().clock().deltaTime()) / controlTime : 1.0;
    return Wait::NextFrame();
  });
}

}  // namespace hs::game
