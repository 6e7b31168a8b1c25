// button.cpp: whether a button can be clicked now, and raising its click safely.
#include "platform/ui/button.h"

#include "platform/ui/canvas.h"

namespace hs {

bool Button::IsInteractable() const noexcept {
  return interactable_ && isActiveAndEnabled() && ResolveCanvasGroups(gameObject()).interactable;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  // Raised from a copy: a listener that destroys this button outside a frame frees it at once,
  // and the raise must not read the list's storage afterwards.
  Event listeners = onClick;
  listeners.Raise();
  return true;
}

}  // namespace hs
