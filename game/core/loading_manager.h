// loading_manager.h: the boot scene's loader.
//
// Gives the analytics sink a bounded time to become ready, then loads the next scene of the build
// list (the level scene) exactly once: on the frame after the sink first reports ready, or after
// the frame times add up to controlTime, whichever comes first.
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class LoadingManager : public Component {
 public:
  float controlTime = 5;

  void OnStart() override;
};

}  // namespace hs::game
