// canvas.cpp: the canvas's scale to the current screen, and the combined state of canvas groups.
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace hs {

void Canvas::SetReferenceResolution(Vec2 size) noexcept {
  if (size.x > 0 && size.y > 0) referenceResolution_ = size;
}

Vec2 Canvas::screenSize() const noexcept {
  const Input& in = engine().input();
  return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

float Canvas::scaleFactor() const noexcept {
  if (!scaleWithScreen_) return 1;
  const Vec2 screen = screenSize();
  // Blending the logarithms keeps the factor symmetric: a screen twice as wide and half as tall
  // as the reference gives 1 at match 0.5, where a linear blend would give 1.25.
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(Lerp(logWidth, logHeight, match_));
}

Vec2 Canvas::size() const noexcept {
  const Vec2 screen = screenSize();
  const float s = scaleFactor();
  return {screen.x / s, screen.y / s};
}

void Canvas::OnCreate() { UISystem::Install(engine()); }

void Canvas::OnEnable() { UISystem::Install(engine()).canvases_.Join(*this, listSlot_); }

void Canvas::OnDisable() {
  if (UISystem* ui = engine().GetSystem<UISystem>()) ui->canvases_.Leave(*this, listSlot_);
}

CanvasGroupState ResolveCanvasGroups(const GameObject& object) noexcept {
  CanvasGroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    state.alpha *= Clamp01(group->alpha());
    state.interactable = state.interactable && group->interactable();
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
  }
  return state;
}

}  // namespace hs
