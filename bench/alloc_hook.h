// alloc_hook.h: counts the heap allocations of a benchmark program.
//
// Linking alloc_hook.cpp replaces the global operator new (every form) with one that counts each
// call and then allocates as usual; a benchmark reads the count before and after the work it
// measures. Counting only: the memory comes from malloc, aligned forms from aligned_alloc.
#pragma once

#include <cstdint>

namespace hs::bench {

// Heap allocations through operator new since the program started.
[[nodiscard]] uint64_t Allocations() noexcept;

}  // namespace hs::bench
