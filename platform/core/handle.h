// handle.h: generational ids for scene objects, and typed references that go empty when their
// object is destroyed.
//
// An ObjectId names a slot in the engine's object table plus the generation the slot had when the
// object was made. Destroying the object bumps the slot's generation, so every id and Ref kept
// anywhere reads as empty from then on, instead of pointing at freed memory. The `world` field is
// the serial of the engine that made the id: an id kept across engines (tests make many) never
// resolves in another one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/assert.h"

namespace hs {

class Engine;
class GameObject;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 means "no object"
  uint32_t world = 0;

  [[nodiscard]] constexpr bool IsNull() const noexcept { return generation == 0; }
  // A non-zero key unique among the objects of one engine; tweens group by it.
  [[nodiscard]] constexpr uint64_t Key() const noexcept {
    return generation == 0 ? 0 : (static_cast<uint64_t>(generation) << 32) | index;
  }
  constexpr bool operator==(const ObjectId&) const = default;
};

// Resolves ids against the running engine. Defined in engine.cpp.
[[nodiscard]] bool IsAlive(ObjectId id) noexcept;
[[nodiscard]] GameObject* Resolve(ObjectId id) noexcept;

// A reference to a component (or an object) that reads as null once its object is gone. Keep a Ref,
// never a raw pointer, in anything that outlives one call.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Defined in object.h, where T's object is known.
  Ref(T* ptr);
  Ref(T& ref) : Ref(&ref) {}

  [[nodiscard]] T* Get() const noexcept { return ptr_ && IsAlive(id_) ? ptr_ : nullptr; }
  [[nodiscard]] explicit operator bool() const noexcept { return Get() != nullptr; }
  // Reaching through an empty reference is a fault: test it (or use Get) first.
  T* operator->() const noexcept {
    T* p = Get();
    HS_ASSERT(p != nullptr, "Ref: the object is gone");
    return p;
  }
  T& operator*() const noexcept {
    T* p = Get();
    HS_ASSERT(p != nullptr, "Ref: the object is gone");
    return *p;
  }
  [[nodiscard]] ObjectId objectId() const noexcept { return id_; }
  // The object the referenced component sits on, or null once it is gone. Needs no definition of
  // T, so a header can show or hide another subsystem's component without including it.
  [[nodiscard]] GameObject* object() const noexcept { return ptr_ ? Resolve(id_) : nullptr; }
  bool operator==(const Ref& o) const noexcept { return Get() == o.Get(); }

 private:
  ObjectId id_{};
  T* ptr_ = nullptr;
};

}  // namespace hs
