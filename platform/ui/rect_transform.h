// rect_transform.h: the layout rectangle of a UI element, and where it lands on the screen.
//
// UI space is the screen's: x grows to the right and y grows DOWNWARDS, in canvas units, with the
// canvas's origin at the top left of the screen. So anchor (0, 0) is the parent's top-left corner,
// (1, 1) its bottom-right corner, and a positive anchoredPosition.y moves an element down. Canvas
// units become screen pixels through the canvas's scale factor (canvas.h).
//
// Layout of an element inside its parent's rectangle P (all in canvas units):
//   size            = (anchorMax - anchorMin) * P.size + sizeDelta
//   pivot position  = P.origin + lerp(anchorMin, anchorMax, pivot) * P.size + anchoredPosition
//   own rectangle   = [-pivot * size, (1 - pivot) * size] around the pivot
// The object's Transform adds its local scale (x, y) and its turn about z, both about the pivot; a
// positive turn about z turns the element counter-clockwise on screen, as the same turn turns a 3D
// object seen by a camera looking along +z. The Transform's local position is not used by UI
// elements: the anchored position places them (SetScreenPosition places one at a screen point).
//
// The parent is the nearest ancestor that carries a RectTransform or a Canvas; objects in between
// without either are skipped. An object carrying a Canvas is a layout root: its rectangle is the
// whole screen whatever its RectTransform says. Everything is computed when asked, from the current
// screen size, so a resized screen needs no relayout step.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace hs {

class Canvas;

// A rectangle in screen pixels (or canvas units): top-left corner and size, y down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  constexpr bool operator==(const Rect&) const = default;
  [[nodiscard]] constexpr float xMax() const noexcept { return x + w; }
  [[nodiscard]] constexpr float yMax() const noexcept { return y + h; }
  [[nodiscard]] constexpr Vec2 center() const noexcept { return {x + w * 0.5f, y + h * 0.5f}; }
  // Half-open: the left and top edges are inside, the right and bottom edges are not, so two
  // rectangles that touch never both contain a point.
  [[nodiscard]] constexpr bool Contains(Vec2 p) const noexcept {
    return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
  }
};

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty): an element's local frame to the screen.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  [[nodiscard]] constexpr Vec2 Apply(Vec2 p) const noexcept {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  // `this` after `inner`: (outer * inner).Apply(p) == outer.Apply(inner.Apply(p)).
  [[nodiscard]] constexpr Affine2D operator*(const Affine2D& inner) const noexcept {
    return {a * inner.a + c * inner.b,          b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,          b * inner.c + d * inner.d,
            a * inner.tx + c * inner.ty + tx,   b * inner.tx + d * inner.ty + ty};
  }
  // The local point that maps to `p`; none when the map is degenerate (a scale of 0).
  [[nodiscard]] std::optional<Vec2> Unapply(Vec2 p) const noexcept;

  static constexpr Affine2D Scale(float s) noexcept { return {s, 0, 0, s, 0, 0}; }
};

class RectTransform : public Component {
 public:
  [[nodiscard]] Vec2 anchorMin() const noexcept { return anchorMin_; }
  [[nodiscard]] Vec2 anchorMax() const noexcept { return anchorMax_; }
  [[nodiscard]] Vec2 pivot() const noexcept { return pivot_; }
  [[nodiscard]] Vec2 anchoredPosition() const noexcept { return anchoredPosition_; }
  [[nodiscard]] Vec2 sizeDelta() const noexcept { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max) noexcept { anchorMin_ = min; anchorMax_ = max; }
  void SetPivot(Vec2 v) noexcept { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) noexcept { anchoredPosition_ = v; }
  void SetSizeDelta(Vec2 v) noexcept { sizeDelta_ = v; }
  // Anchors at the parent's corners, no offsets: the element covers its parent exactly.
  void StretchToParent() noexcept;

  // The element's own rectangle in canvas units, relative to its pivot (before scale and turn).
  [[nodiscard]] Rect rect() const noexcept;
  // Maps the element's own frame (origin at the pivot, canvas units) to screen pixels.
  [[nodiscard]] Affine2D LocalToScreen() const noexcept;
  // The four corners on screen: top-left, top-right, bottom-right, bottom-left of the rectangle.
  [[nodiscard]] std::array<Vec2, 4> ScreenCorners() const noexcept;
  // The screen-aligned bounds of the corners, in screen pixels.
  [[nodiscard]] Rect ScreenRect() const noexcept;
  // The pivot's screen point.
  [[nodiscard]] Vec2 ScreenPosition() const noexcept;
  // Moves the element (through its anchored position) so that its pivot lands on `screenPoint`.
  void SetScreenPosition(Vec2 screenPoint) noexcept;
  // Whether the screen point falls on the element's (scaled, turned) rectangle.
  [[nodiscard]] bool ContainsScreenPoint(Vec2 screenPoint) const noexcept;

  // The canvas this element is laid out in (its own object's or the nearest ancestor's).
  [[nodiscard]] Canvas* canvas() const noexcept;

 private:
  // An element's rectangle in its own frame, and that frame's map to screen pixels.
  struct Frame {
    Rect rect;
    Affine2D toScreen;
  };
  [[nodiscard]] Frame Resolve() const noexcept;
  [[nodiscard]] static Frame ParentFrame(const Transform& child) noexcept;
  [[nodiscard]] static Frame CanvasFrame(const Canvas& canvas) noexcept;
  [[nodiscard]] Rect OwnRect(const Rect& parentRect) const noexcept;
  [[nodiscard]] Vec2 AnchorReference(const Rect& parentRect) const noexcept;
  [[nodiscard]] Affine2D LocalToParent(const Rect& parentRect) const noexcept;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
};

// A new object with a RectTransform, at the scene root or under `parent`.
RectTransform& CreateUIObject(Engine& engine, std::string name, Transform* parent = nullptr);

}  // namespace hs
