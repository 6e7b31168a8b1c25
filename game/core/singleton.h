// singleton.h: the single instance, per engine, of a scene manager.
//
// Every manager of the game (GameManager, EconomyManager, UIManager, ...) derives from
// Singleton<T> and is reached through T::Instance(engine). Each engine keeps the handle of its own
// instance (Engine::InstanceSlot), so engines side by side never share a manager, an instance
// destroyed with its scene reads as absent, and the next lookup finds the new scene's manager. When
// the scene has none, Instance makes one on a new object named "(singleton) T" with default values;
// Existing never makes one. Once the engine has begun shutting down, lookups give nullptr, so
// shutdown hooks that run after a manager is gone do not bring it back.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace hs::game {

template <class T>
class Singleton : public Component {
 public:
  [[nodiscard]] static T* Instance(Engine& engine) {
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
