// singleton.h: the single instance, per engine, of a scene manager.
//
// Every manager of the game (GameManager, EconomyManager, UIManager, ...) derives from
// Singleton<T>. Each engine keeps the handle of its own instance (Engine::InstanceSlot), so engines
// side by side never share a manager, an instance destroyed with its scene reads as absent, and the
// next lookup finds the new scene's manager. There are two lookups:
//   T::Instance(engine)  the creating one, for code that runs while the engine is live (every
//                        component hook, event and routine of a scene): it never gives nullptr, and
//                        when the scene has no T it makes one on a new object named "(singleton) T"
//                        with default values. Its callers may dereference it unchecked.
//   T::Existing(engine)  the plain one: the instance or nullptr, never making one. For code that may
//                        run when there is no scene to ask (a front end between scenes, a reader of
//                        the game's state) or after the engine has begun shutting down.
// Once the engine has begun shutting down both give nullptr, so a hook that runs after a manager is
// gone does not bring it back; calling Instance then is a fault, which HS_ASSERT stops in the debug
// and sanitizer builds (release builds give nullptr, as Existing does).
#pragma once

#include <string>

#include "platform/core/assert.h"
#include "platform/core/engine.h"

namespace hs::game {

template <class T>
class Singleton : public Component {
 public:
  [[nodiscard]] static T* Instance(Engine& engine) {
    HS_ASSERT(!engine.isQuitting(), "Singleton::Instance after shutdown began: it gives nullptr then; use Existing");
    if (engine.isQuitting()) return nullptr;
    if (T* live = Find(engine)) return live;
    GameObject& holder = engine.CreateObject("(singleton) " + std::string(T::kTypeName));
    T& made = holder.AddComponent<T>();
    engine.InstanceSlot(TypeSlot<T>()) = Ref<Component>(&made);
    return &made;
  }

  // The engine's instance, or nullptr: never makes one.
  [[nodiscard]] static T* Existing(Engine& engine) { return engine.isQuitting() ? nullptr : Find(engine); }

  [[nodiscard]] static bool applicationIsQuitting(const Engine& engine) noexcept { return engine.isQuitting(); }

 private:
  // The handle kept in the engine, or the first active T of its scene (kept from then on).
  static T* Find(Engine& engine) {
    Ref<Component>& kept = engine.InstanceSlot(TypeSlot<T>());
    if (Component* live = kept.Get()) return static_cast<T*>(live);
    T* found = engine.FindObjectOfType<T>();
    if (found) kept = Ref<Component>(found);
    return found;
  }
};

}  // namespace hs::game
