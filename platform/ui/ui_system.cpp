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

template <class Entry>
void Visit(const GameObject& o, bool blocksRaycasts, std::vector<Entry>& out) {
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts())
    blocksRaycasts = false;
  for (const auto& c : o.components())
    if (Graphic* graphic = ComponentAs<Graphic>(c.get()); graphic && graphic->enabled() && graphic->rectTransform())
      out.push_back({graphic, blocksRaycasts});
  for (const Transform* child : o.transform().children())
    if (child->gameObject().activeSelf()) Visit(child->gameObject(), blocksRaycasts, out);
}

}  // namespace

const std::vector<UISystem::Entry>& UISystem::Collect() const {
  roots_.clear();
  canvases_.ForEach([&](Canvas& c) {
    if (!HasCanvasAbove(c.gameObject())) roots_.push_back(&c);
  });
  // Root canvases by sort order, ties in creation order.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->creationOrder() < b->creationOrder();
  });
  entries_.clear();
  for (const Canvas* c : roots_) Visit(c->gameObject(), true, entries_);
  return entries_;
}

UISystem& UISystem::Install(Engine& engine) {
  if (UISystem* existing = engine.GetSystem<UISystem>()) return *existing;
  return engine.AddSystem(SystemPhase::AfterInput, std::make_unique<UISystem>(engine));
}

std::vector<Graphic*> UISystem::DrawOrder() const {
  std::vector<Graphic*> out;
  DrawOrder(out);
  return out;
}

void UISystem::DrawOrder(std::vector<Graphic*>& out) const {
  out.clear();
  for (const Entry& e : Collect()) out.push_back(e.graphic);
}

bool UISystem::CatchesAt(const Entry& e, Vec2 screenPoint) {
  return e.blocksRaycasts && e.graphic->raycastTarget() && e.graphic->rectTransform()->ContainsScreenPoint(screenPoint);
}

std::vector<Graphic*> UISystem::RaycastAll(Vec2 screenPoint) const {
  const std::vector<Entry>& entries = Collect();
  std::vector<Graphic*> out;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (CatchesAt(*it, screenPoint)) out.push_back(it->graphic);
  return out;
}

Graphic* UISystem::Raycast(Vec2 screenPoint) const {
  // The topmost without a list of them all: taps ask it on every press and release.
  const std::vector<Entry>& entries = Collect();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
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
  canvases_.Compact();  // between walks: close the holes that canvases leaving made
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
