// engine_registry.cpp: the live engines by serial, how an id finds the engine that made it; and the
// numbers of the type slots.
#include "platform/core/engine_registry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/engine.h"

namespace hs {

namespace {

// The live engines, by serial: the one table an id needs to find the engine that made it. An engine
// takes the slot of its serial (serial modulo the table's size), so a lookup is one load and one
// compare. Serials are never reused, so an id kept from a dropped engine finds nothing.
constexpr uint32_t kEngineSlots = 64;
struct EngineSlot {
  std::atomic<uint32_t> serial{0};
  std::atomic<Engine*> engine{nullptr};
};
EngineSlot g_engines[kEngineSlots];
std::mutex g_enginesLock;  // guards taking and leaving a slot; lookups read without it
uint32_t g_nextSerial = 1;
std::atomic<size_t> g_typeSlots{0};

uint32_t TakeSlot(Engine* engine) {
  std::lock_guard<std::mutex> guard(g_enginesLock);
  for (uint32_t tries = 0; tries < kEngineSlots; ++tries) {
    const uint32_t serial = g_nextSerial++;
    if (serial == 0) continue;  // 0 is "no engine"
    EngineSlot& slot = g_engines[serial % kEngineSlots];
    if (slot.serial.load(std::memory_order_relaxed) != 0) continue;
    slot.engine.store(engine, std::memory_order_relaxed);
    slot.serial.store(serial, std::memory_order_release);
    return serial;
  }
  std::fprintf(stderr, "hoopsiege: more than %u engines alive at once\n", kEngineSlots);
  std::abort();
}

void LeaveSlot(uint32_t serial) {
  std::lock_guard<std::mutex> guard(g_enginesLock);
  EngineSlot& slot = g_engines[serial % kEngineSlots];
  slot.serial.store(0, std::memory_order_release);
  slot.engine.store(nullptr, std::memory_order_relaxed);
}

}  // namespace

bool IsAlive(ObjectId id) noexcept {
  const Engine* engine = Engine::Find(id.world);
  return engine && engine->IsAlive(id);
}

GameObject* Resolve(ObjectId id) noexcept {
  const Engine* engine = Engine::Find(id.world);
  return engine ? engine->Resolve(id) : nullptr;
}

namespace engine_registry {
uint32_t Enter(Engine& engine) { return TakeSlot(&engine); }
void Leave(uint32_t serial) { LeaveSlot(serial); }
}  // namespace engine_registry

Engine* Engine::Find(uint32_t serial) noexcept {
  const EngineSlot& slot = g_engines[serial % kEngineSlots];
  if (serial == 0 || slot.serial.load(std::memory_order_acquire) != serial) return nullptr;
  return slot.engine.load(std::memory_order_relaxed);
}

size_t NewTypeSlot() noexcept { return g_typeSlots.fetch_add(1, std::memory_order_relaxed); }

}  // namespace hs
