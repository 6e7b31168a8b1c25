// ui_greyscale.h: switches a piece of HUD between its own look and a grey "unavailable" look.
//
// On first use it gives every image of its subtree (active ones, in hierarchy order) a private copy
// of the greyscale material and remembers every label's colour. SetActive(true) shows the normal
// look (effect 0, brightness 1, the saved label colours); SetActive(false) the grey one (effect 1,
// brightness 1, each label at the luminance of its saved colour, alpha kept). Greys are always made
// from the saved colours, so switching twice gives what switching once gives. The subtree seen at
// set-up is the one switched for the component's whole life.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/color.h"
#include "platform/ui/material.h"

namespace hs {
class Image;
class Label;
}  // namespace hs

namespace hs::game {

class UIGreyscale : public Component {
 public:
  MaterialRef grayScaleMaterial;  // content: the template material of the greyscale shader

  void OnCreate() override;
  // true: the normal look; false: the grey look.
  virtual void SetActive(bool active);

  [[nodiscard]] const std::vector<Ref<Image>>& images() const noexcept { return images_; }
  [[nodiscard]] const std::vector<MaterialRef>& buttonMaterials() const noexcept { return buttonMaterials_; }
  [[nodiscard]] const std::vector<Ref<Label>>& texts() const noexcept { return texts_; }

  // The grey of a colour: its luminance on every channel, alpha unchanged.
  [[nodiscard]] static Color Grey(Color c) noexcept;

 protected:
  void SetGrayProperty();

  std::vector<Ref<Image>> images_;
  std::vector<MaterialRef> buttonMaterials_;
  std::vector<Ref<Label>> texts_;
  std::vector<Color> textColorTemp_;

 private:
  bool isinit_ = false;
};

}  // namespace hs::game
