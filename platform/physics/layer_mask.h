// layer_mask.h: bit masks over the 32 object layers, for physics queries.
//
// Bit n of a mask stands for layer n. A query with mask 0 matches nothing; kEverythingMask matches
// every layer. Layer numbers outside 0-31 name no layer and add no bit.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace hs {

inline constexpr uint32_t kEverythingMask = 0xFFFFFFFFu;
inline constexpr uint32_t kNothingMask = 0;

// The bit of one layer; 0 for a number outside 0-31.
[[nodiscard]] constexpr uint32_t LayerBit(int layer) noexcept {
  return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
}

// The mask of the listed layers: LayerMask({8, 9}).
[[nodiscard]] constexpr uint32_t LayerMask(std::initializer_list<int> layers) noexcept {
  uint32_t mask = 0;
  for (int layer : layers) mask |= LayerBit(layer);
  return mask;
}

}  // namespace hs
