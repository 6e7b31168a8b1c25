// tween.h: placeholder until the tween library lands; only what the engine calls.
#pragma once
#include <cstdint>
namespace hs {
class TweenSystem {
 public:
  void Update(float scaledDt, float realDt) noexcept { (void)scaledDt; (void)realDt; }
  void DropOwner(uint64_t ownerKey) noexcept { (void)ownerKey; }
  void Clear() noexcept {}
};
}  // namespace hs
