// engine_registry.h: the table of live engines an ObjectId resolves through.
//
// Each engine takes a serial when it is made and gives it back when it goes; Engine::Find(serial)
// is one load and one compare. Serials are never reused, so an id kept from a dropped engine finds
// nothing. Used by the engine alone; callers ask Engine::Find, IsAlive and Resolve (handle.h).
#pragma once

#include <cstdint>

namespace hs {

class Engine;

namespace engine_registry {
// Takes a serial and a place in the table for `engine`; aborts when 64 engines are alive at once.
[[nodiscard]] uint32_t Enter(Engine& engine);
void Leave(uint32_t serial);
}  // namespace engine_registry

}  // namespace hs
