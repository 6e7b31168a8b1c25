// rect_transform.cpp: resolving an element's rectangle and screen map through its parents, up to
// its canvas; needs the engine's input for the screen size.
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace hs {

// A canvas covers the screen: its frame's origin is the screen's top-left corner.
RectTransform::Frame RectTransform::CanvasFrame(const Canvas& canvas) noexcept {
  const Vec2 size = canvas.size();
  return {{0, 0, size.x, size.y}, Affine2D::Scale(canvas.scaleFactor())};
}

std::optional<Vec2> Affine2D::Unapply(Vec2 p) const noexcept {
  const float det = a * d - c * b;
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  const float px = p.x - tx, py = p.y - ty;
  return Vec2{(d * px - c * py) / det, (a * py - b * px) / det};
}

void RectTransform::StretchToParent() noexcept {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {};
  sizeDelta_ = {};
}

RectTransform::Frame RectTransform::ParentFrame(const Transform& child) noexcept {
  for (const Transform* t = child.parent(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (const Canvas* canvas = o.GetComponent<Canvas>()) return CanvasFrame(*canvas);
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) return rt->Resolve();
  }
  // Not under a canvas: laid out against the bare screen, one pixel per unit. Such an element is
  // neither drawn nor hit, but its numbers stay meaningful.
  const Input& in = child.gameObject().engine().input();
  return {{0, 0, static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())}, {}};
}

RectTransform::Frame RectTransform::Resolve() const noexcept {
  if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) return CanvasFrame(*canvas);
  const Frame parent = ParentFrame(transform());
  return {OwnRect(parent.rect), parent.toScreen * LocalToParent(parent.rect)};
}

Rect RectTransform::OwnRect(const Rect& parentRect) const noexcept {
  const float w = (anchorMax_.x - anchorMin_.x) * parentRect.w + sizeDelta_.x;
  const float h = (anchorMax_.y - anchorMin_.y) * parentRect.h + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const noexcept {
  return {parentRect.x + Lerp(anchorMin_.x, anchorMax_.x, pivot_.x) * parentRect.w,
          parentRect.y + Lerp(anchorMin_.y, anchorMax_.y, pivot_.y) * parentRect.h};
}

Affine2D RectTransform::LocalToParent(const Rect& parentRect) const noexcept {
  // The element's axes as its turn and scale leave them, seen straight on: a UI point (u, v) with v
  // down is the 3D local point (u, -v, 0), so the screen axes are X and -Y of the turned object
  // with their y flipped. A turn about z alone is a plain 2D turn; a turn about x or y foreshortens.
  const Quat q = transform().localRotation();
  const Vec3 s = transform().localScale();
  const Vec3 xAxis = Rotate(q, Vec3::Right());
  const Vec3 yAxis = Rotate(q, Vec3::Up());
  const Vec2 at = AnchorReference(parentRect) + anchoredPosition_;
  return {xAxis.x * s.x, -xAxis.y * s.x, -yAxis.x * s.y, yAxis.y * s.y, at.x, at.y};
}

Rect RectTransform::rect() const noexcept { return Resolve().rect; }

Affine2D RectTransform::LocalToScreen() const noexcept { return Resolve().toScreen; }

std::array<Vec2, 4> RectTransform::ScreenCorners() const noexcept {
  const Frame f = Resolve();
  const Rect& r = f.rect;
  return {f.toScreen.Apply({r.x, r.y}), f.toScreen.Apply({r.xMax(), r.y}),
          f.toScreen.Apply({r.xMax(), r.yMax()}), f.toScreen.Apply({r.x, r.yMax()})};
}

Rect RectTransform::ScreenRect() const noexcept {
  const std::array<Vec2, 4> c = ScreenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenPosition() const noexcept { return LocalToScreen().Apply({0, 0}); }

void RectTransform::SetScreenPosition(Vec2 screenPoint) noexcept {
  if (gameObject().GetComponent<Canvas>()) return;  // a canvas always covers the screen
  const Frame parent = ParentFrame(transform());
  if (const std::optional<Vec2> local = parent.toScreen.Unapply(screenPoint))
    anchoredPosition_ = *local - AnchorReference(parent.rect);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const noexcept {
  const Frame f = Resolve();
  const std::optional<Vec2> local = f.toScreen.Unapply(screenPoint);
  return local && f.rect.Contains(*local);
}

Canvas* RectTransform::canvas() const noexcept { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform& CreateUIObject(Engine& engine, std::string name, Transform* parent) {
  return engine.CreateObject(std::move(name), parent).AddComponent<RectTransform>();
}

}  // namespace hs
