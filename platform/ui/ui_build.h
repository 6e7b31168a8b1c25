// ui_build.h: small helpers that lay out UI elements in code: the game's HUD and panels, the shell's
// overlay.
//
// Positions are canvas units of the 1080 x 1920 reference screen, y down. `Place::anchor` places an
// element by one anchor point of its parent (top-left is (0, 0), centre (0.5, 0.5)).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace hs::ui {

struct Place {
  Vec2 anchor{0.5f, 0.5f};  // on the parent
  Vec2 position{};          // from that anchor
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

RectTransform& Element(Engine& e, std::string name, Transform* parent, const Place& place);
// A full-parent element.
RectTransform& Stretch(Engine& e, std::string name, Transform* parent);
Image& AddImage(Engine& e, std::string name, Transform* parent, const Place& place, std::string_view sprite,
                Color color = Color::White());
Label& AddLabel(Engine& e, std::string name, Transform* parent, const Place& place, std::string text,
                float fontSize, Color color = Color::White());
// A button with a background image and a caption child named "Caption".
Button& AddButton(Engine& e, std::string name, Transform* parent, const Place& place, std::string caption,
                  std::string_view sprite, Color color);
// The same, with its caption handed back for code that changes the text later.
struct CaptionedButton {
  Button& button;
  Label& caption;
};
CaptionedButton AddCaptionedButton(Engine& e, std::string name, Transform* parent, const Place& place,
                                   std::string caption, std::string_view sprite, Color color);
// A horizontal bar: background image, a "Fill" child whose rectangle shows the value.
Slider& AddBar(Engine& e, std::string name, Transform* parent, const Place& place, Color back, Color fill);

}  // namespace hs::ui
