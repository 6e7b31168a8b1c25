// touch_manager.h: turns each new press of the primary pointer into one tap on a field object.
//
// Every frame, whatever the game state or the time scale, a press casts a ray from the main camera
// through the pointer, 100 world units deep, against the tappable layers only; the first shape it
// meets gets its object's ITouchable touched. Shapes on other layers neither receive nor block taps,
// and shapes that are switched off are not hit (the tutorial keeps its coin and barrel untappable
// that way until their steps). The HUD is not consulted: a tap on a button whose ray also meets a
// coin touches the coin too.
//
// While the HUD hub names a highlighted object (UIManager::highlighted: the tutorial's coin or
// barrel, during its step), a tap whose ray passes through that object's switched-on shape, within
// the same 100 units and on a tappable layer, goes to it, whatever stands in front: the player taps
// what the tutorial points at.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"

namespace hs::game {

class TouchManager : public Component {
 public:
  static constexpr float kMaxDistance = 100;

  uint32_t _layer = 0;  // the tappable layers (a layer mask)

  void Update() override { Ray(); }

 private:
  void Ray();
  // The highlighted object, when the ray passes through its shape.
  [[nodiscard]] GameObject* HighlightedOn(const hs::Ray& ray) const;
};

}  // namespace hs::game
