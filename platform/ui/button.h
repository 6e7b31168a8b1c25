// button.h: a tappable UI button with click listeners.
//
// A button takes its taps through the graphics of its object and of its children that are raycast
// targets (usually an Image on the same object): the UI system hit-tests the graphics and hands a
// tap to the nearest enabled Button on the hit object or its ancestors. A click is a press and a
// release both on the same button (see ui_system.h). The button's stable name, for scripts, is its
// object's name.
//
// A non-interactable button (its own flag, or a canvas group above it) still catches taps with its
// graphics, so nothing below it is pressed either, but it raises nothing.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace hs {

class Button : public Component {
 public:
  // The click listeners, raised in subscription order.
  Event onClick;

  [[nodiscard]] bool interactable() const noexcept { return interactable_; }
  void SetInteractable(bool on) noexcept { interactable_ = on; }
  // Whether a tap would click it now: its own flag, its component enabled and its object active,
  // and every canvas group above letting it be interactable.
  [[nodiscard]] bool IsInteractable() const noexcept;

  [[nodiscard]] const std::string& name() const noexcept { return gameObject().name; }

  // Raises onClick when the button is interactable; gives whether it did. Listeners may disable or
  // destroy the button (even at once): nothing of it is touched after they run.
  bool Click();

 private:
  bool interactable_ = true;
};

}  // namespace hs
