// image.cpp: the fill origin as a fill method reads it, and per-image material copies.
#include "platform/ui/image.h"

namespace hs {

FillOrigin Image::fillOrigin() const noexcept {
  const bool fitsHorizontal = fillOrigin_ == FillOrigin::Left || fillOrigin_ == FillOrigin::Right;
  const bool fitsVertical = fillOrigin_ == FillOrigin::Bottom || fillOrigin_ == FillOrigin::Top;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      return fitsHorizontal ? fillOrigin_ : FillOrigin::Left;
    case FillMethod::Vertical:
      return fitsVertical ? fillOrigin_ : FillOrigin::Bottom;
    case FillMethod::Radial360:
      return fillOrigin_;
  }
  return fillOrigin_;
}

Material& Image::InstanceMaterial() {
  if (!material_)
    material_ = std::make_shared<Material>();
  else if (material_.use_count() > 1)
    material_ = material_->Clone();
  return *material_;
}

}  // namespace hs
