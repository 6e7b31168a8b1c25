#include "bench/alloc_hook.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};
std::atomic<uint64_t> g_foreign{0};
std::atomic<bool> g_attribute{false};

// The program's own executable code: the loadable, executable segments of the main program.
struct Range {
  uintptr_t begin = 0, end = 0;
};
constexpr int kMaxRanges = 8;
Range g_program[kMaxRanges];
int g_programRanges = 0;

int NoteProgram(dl_phdr_info* info, size_t, void*) {
  // The main program comes first, with an empty name.
  for (int i = 0; i < info->dlpi_phnum && g_programRanges < kMaxRanges; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
    g_program[g_programRanges++] = {begin, begin + ph.p_memsz};
  }
  return 1;  // stop after the first entry
}

bool InProgram(const void* pc) noexcept {
  const auto a = reinterpret_cast<uintptr_t>(pc);
  for (int i = 0; i < g_programRanges; ++i)
    if (a >= g_program[i].begin && a < g_program[i].end) return true;
  return false;
}

// The C and C++ runtime: an allocation it makes is made for whoever called it.
bool InRuntime(const void* pc) noexcept {
  Dl_info info{};
  if (!dladdr(pc, &info) || !info.dli_fname) return false;
  const char* name = std::strrchr(info.dli_fname, '/');
  name = name ? name + 1 : info.dli_fname;
  for (const char* runtime : {"libstdc++.so", "libc.so", "libgcc_s.so", "libm.so"})
    if (std::strncmp(name, runtime, std::strlen(runtime)) == 0) return true;
  return false;
}

thread_local bool t_walking = false;

// Whether the allocation asked for at `caller` (the return address of operator new) is another
// library's: the first caller outside the runtime decides.
bool Foreign(const void* caller) noexcept {
  if (InProgram(caller)) return false;
  if (!InRuntime(caller)) return true;
  if (t_walking) return false;  // an allocation made while walking: the walk's own
  t_walking = true;
  void* pcs[48];
  const int n = backtrace(pcs, 48);
  bool foreign = true;  // no frame of the program at all: a thread it did not start
  int i = 0;
  while (i < n && pcs[i] != caller) ++i;  // the hook's own frames
  for (; i < n; ++i) {
    if (InProgram(pcs[i])) {
      foreign = false;
      break;
    }
    if (!InRuntime(pcs[i])) break;
  }
  t_walking = false;
  return foreign;
}

void Count(const void* caller) noexcept {
  if (g_attribute.load(std::memory_order_relaxed) && Foreign(caller))
    g_foreign.fetch_add(1, std::memory_order_relaxed);
  else
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(std::size_t size, const void* caller) noexcept {
  Count(caller);
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align, const void* caller) noexcept {
  Count(caller);
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

namespace hs::bench {
uint64_t Allocations() noexcept { return g_allocations.load(std::memory_order_relaxed); }
uint64_t ForeignAllocations() noexcept { return g_foreign.load(std::memory_order_relaxed); }
void AttributeAllocations(bool on) {
  if (on && g_programRanges == 0) {
    dl_iterate_phdr(NoteProgram, nullptr);
    void* warm[4];
    (void)backtrace(warm, 4);  // its first call loads the unwinder
  }
  g_attribute.store(on, std::memory_order_relaxed);
}
}  // namespace hs::bench

// Each form asks for its own return address: operator new[] calling operator new would otherwise
// make every array the program's.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
