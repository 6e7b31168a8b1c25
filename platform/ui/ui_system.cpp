// ui_system.cpp: the draw order over the engine's canvases, hit tests, tap dispatch and clicks by
// name.
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace hs {

namespace {

bool HasCanvasAbove(const GameObject& o) noexcept {
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// The first enabled Button on the object.
Button* EnabledButton(const GameObject& o) noexcept {
  for (const auto& c : o.components())
    if (Button* b = ComponentAs<Button>(c.get()); b && b->enabled()) return b;
  return nullptr;
}

}  // namespace

void UISystem::Visit(const GameObject& o, bool blocksRaycasts) const {
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts())
    blocksRaycasts = false;
  for (const auto& c : o.components())
    if (Graphic* graphic = ComponentAs<Graphic>(c.get()); graphic && graphic->enabled() && graphic->rectTransform())
      drawn_.push_back({graphic, blocksRaycasts});
  for (const Transform* child : o.transform().children())
    if (child->gameObject().activeSelf()) Visit(child->gameObject(), blocksRaycasts);
}

void UISystem::Collect() const {
  engine_.FindObjectsOfType(canvases_);
  std::erase_if(canvases_, [](const Canvas* c) { return !c->enabled() || HasCanvasAbove(c->gameObject()); });
  // Root canvases by sort order, ties in creation order: an insertion sort, stable and with no
  // buffer of its own (there are a handful).
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j]->sortOrder() < canvases_[j - 1]->sortOrder(); --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  drawn_.clear();
  for (const Canvas* c : canvases_) Visit(c->gameObject(), true);
}

bool UISystem::CatchesAt(const Drawn& d, Vec2 screenPoint) {
  return d.blocksRaycasts && d.graphic->raycastTarget() && d.graphic->rectTransform()->ContainsScreenPoint(screenPoint);
}

UISystem& UISystem::Install(Engine& engine) {
  if (UISystem* existing = engine.GetSystem<UISystem>()) return *existing;
  return engine.AddSystem(SystemPhase::AfterInput, std::make_unique<UISystem>(engine));
}

std::vector<Graphic*> UISystem::DrawOrder() const {
  Collect();
  std::vector<Graphic*> out;
  out.reserve(drawn_.size());
  for (const Drawn& d : drawn_) out.push_back(d.graphic);
  return out;
}

std::vector<Graphic*> UISystem::RaycastAll(Vec2 screenPoint) const {
  Collect();
  std::vector<Graphic*> out;
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (CatchesAt(*it, screenPoint)) out.push_back(it->graphic);
  return out;
}

Graphic* UISystem::Raycast(Vec2 screenPoint) const {
  Collect();
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (CatchesAt(*it, screenPoint)) return it->graphic;
  return nullptr;
}

Button* UISystem::ButtonAt(Vec2 screenPoint) const {
  const Graphic* top = Raycast(screenPoint);
  if (!top) return nullptr;
  for (const Transform* t = &top->transform(); t; t = t->parent())
    if (Button* b = EnabledButton(t->gameObject())) return b;
  return nullptr;
}

Button* UISystem::pressedButton() const noexcept { return pressed_.Get(); }

void UISystem::Step(Engine& /*engine*/) {
  const Input& in = engine_.input();
  const Vec2 at = in.pointerPosition();
  if (in.GetPointerDown()) {
    Button* b = ButtonAt(at);
    pressed_ = b && b->IsInteractable() ? b : nullptr;
  }
  // A release counts only when the pointer is up at the end of the frame: an up followed by a new
  // press in the same frame leaves a press in progress, not a tap.
  if (in.GetPointerUp() && !in.GetPointer()) {
    Button* b = pressed_.Get();
    pressed_ = nullptr;
    if (b && ButtonAt(at) == b) b->Click();  // Click checks interactable again
  }
}

void UISystem::OnSceneUnload(Engine& /*engine*/) { pressed_ = nullptr; }

Button* UISystem::FindButton(std::string_view name) const {
  const bool byPath = name.find('/') != std::string_view::npos;
  for (Button* b : engine_.FindObjectsOfType<Button>()) {
    const bool match = byPath ? b->gameObject().Path() == name : b->name() == name;
    if (match && b->IsInteractable()) return b;
  }
  return nullptr;
}

bool UISystem::ClickButton(std::string_view name) {
  Button* b = FindButton(name);
  return b && b->Click();
}

void UISystem::TraceLabelWrites() {
  onLabelText = [this](Label& label, std::string_view text) {
    Trace& trace = engine_.trace();
    if (trace.enabled()) trace.Emit("label", {{"name", label.stableName()}, {"text", text}});
  };
}

}  // namespace hs
