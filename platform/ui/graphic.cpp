// graphic.cpp: a graphic's rectangle and its alpha through the canvas groups above it.
#include "platform/ui/graphic.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace hs {

RectTransform* Graphic::rectTransform() const noexcept { return gameObject().GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const noexcept {
  return Clamp01(color_.a) * ResolveCanvasGroups(gameObject()).alpha;
}

}  // namespace hs
