#include "game/results/ui_greyscale.h"

#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace hs::game {

Color UIGreyscale::Grey(Color c) noexcept {
  const float y = (c.r * 0.299f + c.g * 0.587f) + c.b * 0.114f;
  return {y, y, y, c.a};
}

void UIGreyscale::OnCreate() {
  if (!isinit_) SetGrayProperty();
}

void UIGreyscale::SetGrayProperty() {
  isinit_ = true;
  for (Image* image : gameObject().GetComponentsInChildren<Image>()) images_.emplace_back(image);
  for (Label* label : gameObject().GetComponentsInChildren<Label>()) texts_.emplace_back(label);
  for (const Ref<Label>& label : texts_) textColorTemp_.push_back(label->color());
  for (const Ref<Image>& image : images_) {
    // A copy per image, so that two buttons (or two images of one) never share a switch.
    MaterialRef copy = grayScaleMaterial ? grayScaleMaterial->Clone() : std::make_shared<Material>();
    buttonMaterials_.push_back(copy);
    image->SetMaterial(copy);
  }
}

void UIGreyscale::SetActive(bool active) {
  if (!isinit_) SetGrayProperty();  // a caller may switch the look before this component's creation
  for (const MaterialRef& m : buttonMaterials_) {
    m->SetFloat(kEffectAmount, active ? 0.0f : 1.0f);
    m->SetFloat(kBrightnessAmount, 1.0f);
  }
  for (size_t i = 0; i < texts_.size(); ++i) {
    Label* label = texts_[i].Get();
    if (!label) continue;
    label->SetColor(active ? textColorTemp_[i] : Grey(textColorTemp_[i]));
  }
}

}  // namespace hs::game
