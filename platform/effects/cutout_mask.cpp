// cutout_mask.cpp: fitting the hole and testing points against it.
#include "platform/effects/cutout_mask.h"

#include "platform/effects/effect_registry.h"

#include <cmath>

namespace hs {

void CutoutMask::OnEnable() { EffectRegistry::Of(engine()).masks.Join(*this, registrySlot_); }

void CutoutMask::OnDisable() { if (EffectRegistry* r = EffectRegistry::Find(engine())) r->masks.Leave(*this, registrySlot_); }

void CutoutMask::FitTo(ScreenRect target, float pad) {
  // A rectangle given with a negative size is the same rectangle counted from its other corner.
  if (target.width < 0) target = {target.x + target.width, target.y, -target.width, target.height};
  if (target.height < 0) target = {target.x, target.y + target.height, target.width, -target.height};
  hole_ = {target.x - pad, target.y - pad, target.width + 2 * pad, target.height + 2 * pad};
  // Shrinking past nothing leaves a hole of no size at the centre, not an inside-out one.
  const Vec2 c = target.center();
  if (hole_.width < 0) hole_ = {c.x, hole_.y, 0, hole_.height};
  if (hole_.height < 0) hole_ = {hole_.x, c.y, hole_.width, 0};
  hasHole_ = true;
}

float CutoutMask::holeRadius() const noexcept {
  return 0.5f * std::sqrt(hole_.width * hole_.width + hole_.height * hole_.height);
}

bool CutoutMask::ContainsPoint(Vec2 p) const noexcept {
  if (!hasHole_) return false;
  if (shape == HoleShape::Rectangle) return hole_.Contains(p);
  const Vec2 d = p - holeCenter();
  const float r = holeRadius();
  return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace hs
