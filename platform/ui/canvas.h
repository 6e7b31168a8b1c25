// canvas.h: the HUD's canvases and canvas groups.
//
// A Canvas is the root of a screen-space overlay: it covers the whole screen and lays its UI out in
// canvas units. With scaling on, a canvas unit is `scaleFactor` screen pixels, so a HUD designed at
// the reference resolution (1080 x 1920, portrait) keeps its proportions on other screens: the
// factor blends, on a log scale, between fitting the reference width (match 0) and fitting the
// reference height (match 1). Canvases draw in ascending sort order (then in creation order), so
// the highest sort order is on top and is hit first by taps.
//
// A CanvasGroup fades and locks a whole subtree: its alpha multiplies the alpha of every graphic
// under it, a non-interactable group makes every button under it ignore taps (the graphics still
// catch them), and a group that does not block raycasts lets taps through its graphics to whatever
// lies below. Nested groups combine: alphas multiply, and either flag is off when any group has it
// off. Disabled group components and groups on inactive objects count for nothing.
#pragma once

#include <cstddef>

#include "platform/core/object.h"

namespace hs {

class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  [[nodiscard]] Vec2 referenceResolution() const noexcept { return referenceResolution_; }
  // Sizes of 0 or less are refused (the canvas keeps its previous value).
  void SetReferenceResolution(Vec2 size) noexcept;
  [[nodiscard]] float matchWidthOrHeight() const noexcept { return match_; }
  void SetMatchWidthOrHeight(float match) noexcept { match_ = Clamp01(match); }
  [[nodiscard]] bool scaleWithScreen() const noexcept { return scaleWithScreen_; }
  // Off: one canvas unit is one screen pixel on every screen.
  void SetScaleWithScreen(bool on) noexcept { scaleWithScreen_ = on; }
  [[nodiscard]] int sortOrder() const noexcept { return sortOrder_; }
  void SetSortOrder(int order) noexcept { sortOrder_ = order; }

  // Screen pixels per canvas unit, for the current screen size.
  [[nodiscard]] float scaleFactor() const noexcept;
  // The current screen size in pixels.
  [[nodiscard]] Vec2 screenSize() const noexcept;
  // The canvas's own size in canvas units: the screen divided by the scale factor.
  [[nodiscard]] Vec2 size() const noexcept;

  // Makes sure the engine has a UI system to dispatch taps to this canvas.
  void OnCreate() override;
  // Joins and leaves the UI system's list of canvases on show, which the draw order walks.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 referenceResolution_ = kReferenceResolution;
  float match_ = 0;
  bool scaleWithScreen_ = true;
  int sortOrder_ = 0;
  size_t listSlot_ = static_cast<size_t>(-1);
};

class CanvasGroup : public Component {
 public:
  [[nodiscard]] float alpha() const noexcept { return alpha_; }
  // Kept as written (a tween may pass through any value); read clamped to 0..1.
  void SetAlpha(float alpha) noexcept { alpha_ = alpha; }
  [[nodiscard]] bool interactable() const noexcept { return interactable_; }
  void SetInteractable(bool on) noexcept { interactable_ = on; }
  [[nodiscard]] bool blocksRaycasts() const noexcept { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) noexcept { blocksRaycasts_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// What the canvas groups on an object and its ancestors allow, combined.
struct CanvasGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
[[nodiscard]] CanvasGroupState ResolveCanvasGroups(const GameObject& object) noexcept;

}  // namespace hs
