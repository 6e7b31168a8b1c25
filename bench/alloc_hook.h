// alloc_hook.h: counts the heap allocations of a benchmark program.
//
// Linking alloc_hook.cpp replaces the global operator new (every form) with one that counts each
// call and then allocates as usual; a benchmark reads the count before and after the work it
// measures. Counting only: the memory comes from malloc, aligned forms from aligned_alloc.
//
// Attribution (off unless asked for): a GL driver is C++ too (Mesa's llvmpipe compiles shaders
// with LLVM, thousands of allocations at a time, whenever a draw needs a variant it has not made
// yet), and what it allocates says nothing about the game's code. With attribution on, an
// allocation is the program's own when the code that asked for it is the program's, directly or
// through the C and C++ runtime (a std::string growing); any other library's allocation (the
// driver's, or one on a thread the program did not start) is counted apart, in
// ForeignAllocations(). An allocation asked for by the runtime costs a stack walk, a few
// microseconds: for benchmarks whose frames take milliseconds.
#pragma once

#include <cstdint>

namespace hs::bench {

// Heap allocations through operator new since the program started, of every thread; with
// attribution on, those of other libraries are left out from then on.
[[nodiscard]] uint64_t Allocations() noexcept;
// Allocations that attribution gave to other libraries.
[[nodiscard]] uint64_t ForeignAllocations() noexcept;
// Turns attribution on or off (off at the start).
void AttributeAllocations(bool on);

}  // namespace hs::bench
