// touchable.h: the interface of field objects that react to a tap.
//
// The touch dispatcher (touch_manager.h) calls Touch() on the ITouchable component of the object
// whose shape a tap's ray meets first. Coins and barrels implement it; what a tap does is decided by
// the object itself.
#pragma once

namespace hs::game {

class ITouchable {
 public:
  virtual ~ITouchable() = default;
  // Called once per tap that lands on the object; nothing else calls it.
  virtual void Touch() = 0;
};

}  // namespace hs::game
