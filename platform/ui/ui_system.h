// ui_system.h: the UI's frame step: taps on buttons, hit tests, the draw order, and the hooks that
// scripts and traces use.
//
// Draw order: root canvases in ascending sort order (ties in creation order); inside a canvas, its
// objects depth first, each object before its children and children in sibling order, so a later
// sibling draws over an earlier one (SetAsLastSibling brings an element to the front). A canvas
// nested in another draws as part of its parent's tree. Hit tests walk the same list from the top.
//
// Taps: a button is clicked when the pointer goes down on it and comes up on it again (the touch
// convention: a finger that slides off before lifting cancels), both while it is interactable; the
// click is raised in the frame of the release. The tap goes to the button of the topmost raycast
// target under the pointer, so an overlay image shields the buttons under it, and a graphic in a
// canvas group that does not block raycasts is passed through. The system runs in the AfterInput
// phase, so a click is handled before any update of the same frame.
//
// Scripts click by name with ClickButton, which skips hit testing: it clicks the first interactable
// button (in creation order) whose object has that name, or that path when the name holds a '/'.
// Game touch code asks IsPointerOverUI to ignore taps that land on the HUD.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/component_list.h"
#include "platform/core/engine.h"
#include "platform/ui/sprite_list.h"

namespace hs {

class Button;
class Canvas;
class Graphic;
class Label;

class UISystem : public System {
 public:
  explicit UISystem(Engine& engine) noexcept : engine_(engine) {}
  // The engine's UI system, added in the AfterInput phase the first time it is asked for.
  static UISystem& Install(Engine& engine);

  void Step(Engine& engine) override;
  void OnSceneUnload(Engine& engine) override;

  // Every graphic that is drawn, back to front.
  [[nodiscard]] std::vector<Graphic*> DrawOrder() const;
  // The same into `out` (replaced); allocates nothing once `out` and the system's own buffers have
  // grown to the HUD's size, so a renderer can ask every frame.
  void DrawOrder(std::vector<Graphic*>& out) const;
  // The raycast targets under the screen point that take taps, topmost first.
  [[nodiscard]] std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  // The topmost of them, or nullptr. Allocates nothing once warm: taps ask it every press.
  [[nodiscard]] Graphic* Raycast(Vec2 screenPoint) const;
  [[nodiscard]] bool IsPointerOverUI(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
  // The button a tap at the point goes to, interactable or not; nullptr when the topmost target
  // belongs to no button.
  [[nodiscard]] Button* ButtonAt(Vec2 screenPoint) const;
  // The button the pointer went down on and has not come up from yet.
  [[nodiscard]] Button* pressedButton() const noexcept;

  // The first active, interactable button with that name (or path); nullptr when none.
  [[nodiscard]] Button* FindButton(std::string_view name) const;
  // Clicks FindButton(name); gives whether a button was found and clicked.
  bool ClickButton(std::string_view name);

  [[nodiscard]] SpriteList& sprites() noexcept { return sprites_; }
  [[nodiscard]] const SpriteList& sprites() const noexcept { return sprites_; }

  // Called on every write of a label's text, with the text written.
  std::function<void(Label&, std::string_view)> onLabelText;
  // Makes onLabelText emit a "label" trace event with the label's stable name and the text.
  void TraceLabelWrites();

 private:
  friend class Canvas;
  // A drawn graphic, and whether the canvas groups above it let it catch taps.
  struct Entry {
    Graphic* graphic;
    bool blocksRaycasts;
  };
  // Every drawn graphic, back to front, into entries_ (reused).
  const std::vector<Entry>& Collect() const;
  [[nodiscard]] static bool CatchesAt(const Entry& e, Vec2 screenPoint);

  Engine& engine_;
  Ref<Button> pressed_;
  SpriteList sprites_;
  ComponentList<Canvas> canvases_;  // active and enabled, in the order they were enabled
  mutable std::vector<Canvas*> roots_;
  mutable std::vector<Entry> entries_;
};

}  // namespace hs
