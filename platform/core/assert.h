// assert.h: HS_ASSERT, the engine's check of a caller's promise.
//
// HS_ASSERT(condition, "what was promised") stops the program with the condition, the message and
// the place when the condition is false: a programming fault, never bad input (bad input gets a
// message and a way on). It is on where faults should be loud, the debug and sanitizer builds
// (HS_ASSERTS is defined there, see the top CMakeLists.txt), and compiles to nothing in release
// builds, where the code after it keeps its own safe fallback.
#pragma once

namespace hs {

// Prints "hoopsiege: assertion failed: ..." to standard error and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line) noexcept;

}  // namespace hs

#if defined(HS_ASSERTS)
#define HS_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::hs::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define HS_ASSERT(condition, message) static_cast<void>(0)
#endif
