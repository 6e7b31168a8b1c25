// Shared set-up of the UI suites: an engine with one HUD canvas at the reference resolution, and
// helpers that place elements by their top-left corner in canvas units.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace hs::test {

inline constexpr float kDt = 1.0f / 60;

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
  if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
      std::fabs(actual.w - expected.w) <= eps && std::fabs(actual.h - expected.h) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.w << ", "
                                       << actual.h << "), expected (" << expected.x << ", " << expected.y
                                       << ", " << expected.w << ", " << expected.h << ")";
}

class UIFixture : public ::testing::Test {
 protected:
  Engine engine;
  Canvas& hud = AddCanvas("HUD");
  UISystem& ui = UISystem::Install(engine);

  Canvas& AddCanvas(std::string name, int sortOrder = 0) {
    Canvas& c = engine.CreateObject(std::move(name)).AddComponent<Canvas>();
    c.SetSortOrder(sortOrder);
    return c;
  }

  // An element whose top-left corner sits at box.x, box.y of its parent, box.w by box.h.
  RectTransform& Box(std::string name, Transform& parent, Rect box) {
    RectTransform& rt = CreateUIObject(engine, std::move(name), &parent);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({box.x, box.y});
    rt.SetSizeDelta({box.w, box.h});
    return rt;
  }
  Image& Panel(std::string name, Transform& parent, Rect box) {
    return Box(std::move(name), parent, box).gameObject().AddComponent<Image>();
  }
  Button& MakeButton(std::string name, Transform& parent, Rect box) {
    GameObject& o = Panel(std::move(name), parent, box).gameObject();
    return o.AddComponent<Button>();
  }

  void Tap(Vec2 at) {
    engine.input().QueuePointerDown(at);
    engine.input().QueuePointerUp(at);
    engine.Step(kDt);
  }
};

}  // namespace hs::test
