// type_slot.h: a small dense number per C++ type, and the component type test built on it.
//
// TypeSlot<T>() hands out one number per type, once, process-wide, so that tables indexed by type
// (an engine's systems, its single instances) need neither RTTI nor a map. The numbers say nothing
// about a program's behaviour: only their sameness is used.
#pragma once

#include <cstddef>

namespace hs {

[[nodiscard]] size_t NewTypeSlot() noexcept;

template <class T>
[[nodiscard]] size_t TypeSlot() noexcept {
  static const size_t slot = NewTypeSlot();
  return slot;
}

}  // namespace hs
