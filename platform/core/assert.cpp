/*
 * Reports a broken promise on stderr and flushes it before abort, which need not flush streams
 * itself.
 */
#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace hs {

void AssertFailed(const char* condition, const char* message, const char* file, int line) noexcept {
  std::fprintf(stderr, "hoopsiege: assertion failed: %s (%s) at %s:%d\n", message, condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace hs
