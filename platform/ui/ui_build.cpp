#include "platform/ui/ui_build.h"

#include "platform/ui/ui_system.h"

namespace hs::ui {

RectTransform& Element(Engine& e, std::string name, Transform* parent, const Place& place) {
  RectTransform& rt = CreateUIObject(e, std::move(name), parent);
  rt.SetAnchors(place.anchor, place.anchor);
  rt.SetPivot(place.pivot);
  rt.SetAnchoredPosition(place.position);
  rt.SetSizeDelta(place.size);
  return rt;
}

RectTransform& Stretch(Engine& e, std::string name, Transform* parent) {
  RectTransform& rt = CreateUIObject(e, std::move(name), parent);
  rt.StretchToParent();
  return rt;
}

Image& AddImage(Engine& e, std::string name, Transform* parent, const Place& place, std::string_view sprite,
                Color color) {
  RectTransform& rt = Element(e, std::move(name), parent, place);
  Image& img = rt.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add(sprite));
  img.SetColor(color);
  return img;
}

Label& AddLabel(Engine& e, std::string name, Transform* parent, const Place& place, std::string text,
                float fontSize, Color color) {
  RectTransform& rt = Element(e, std::move(name), parent, place);
  Label& label = rt.gameObject().AddComponent<Label>(std::move(text));
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetRaycastTarget(false);
  return label;
}

Button& AddButton(Engine& e, std::string name, Transform* parent, const Place& place, std::string caption,
                  std::string_view sprite, Color color) {
  return AddCaptionedButton(e, std::move(name), parent, place, std::move(caption), sprite, color).button;
}

CaptionedButton AddCaptionedButton(Engine& e, std::string name, Transform* parent, const Place& place,
                                   std::string caption, std::string_view sprite, Color color) {
  Image& back = AddImage(e, std::move(name), parent, place, sprite, color);
  Transform* self = &back.transform();
  Label& label = AddLabel(e, "Caption", self, {{0.5f, 0.5f}, {0, 0}, place.size, {0.5f, 0.5f}}, std::move(caption),
                          place.size.y * 0.45f);
  return {back.gameObject().AddComponent<Button>(), label};
}

Slider& AddBar(Engine& e, std::string name, Transform* parent, const Place& place, Color back, Color fill) {
  Image& bg = AddImage(e, std::move(name), parent, place, "bar_back", back);
  RectTransform& fillRect = Stretch(e, "Fill", &bg.transform());
  Image& fillImage = fillRect.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add("bar_fill"));
  fillImage.SetColor(fill);
  fillImage.SetRaycastTarget(false);
  Slider& slider = bg.gameObject().AddComponent<Slider>();
  slider.SetFillRect(&fillRect);
  bg.SetRaycastTarget(false);
  return slider;
}

}  // namespace hs::ui
