// bulk_memory.cpp: memset, memcpy and memmove as single WebAssembly instructions.
//
// The C library linked into a size-optimised build fills and copies a byte per loop turn, and in
// the browser's first-run (baseline-compiled) code that makes zeroing the HUD's 2 MB atlas alone
// take some 5 ms of the start-up. This file alone is compiled with bulk memory operations
// (-mbulk-memory, and without link-time optimisation, so that the compiler never sees these
// definitions as calls to themselves): each function is then one memory.fill or memory.copy,
// which the engine runs at native speed. Every browser the game runs in has them (they are part of
// WebAssembly 2.0). These definitions replace the library's when the game links.
using size_t = decltype(sizeof 0);

extern "C" {

void* memset(void* dest, int value, size_t n) {
  __builtin_memset(dest, value, n);
  return dest;
}

void* memcpy(void* __restrict dest, const void* __restrict src, size_t n) {
  __builtin_memcpy(dest, src, n);
  return dest;
}

// memory.copy is defined for overlapping ranges, as memmove must be.
void* memmove(void* dest, const void* src, size_t n) {
  __builtin_memmove(dest, src, n);
  return dest;
}

}  // extern "C"
