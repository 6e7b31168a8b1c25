// singleton.h: the per-type single instance of a scene manager.
//
// Every manager of the game (GameManager, EconomyManager, UIManager, ...) derives from
// Singleton<T> and is reached through T::Instance(). The lookup keeps a handle, so an instance
// destroyed with its scene reads as absent and the next lookup finds the new scene's manager. When
// the scene has none, the lookup makes one on a new object named "(singleton) T" with default
// values. Once the application has begun quitting, lookups give nullptr, so shutdown hooks that run
// after a manager is gone do not bring it back.
//
// The quitting flag belongs to the engine that is quitting (by serial): tests run many engines in
// one process, and a new engine must not inherit the last one's shutdown.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/engine.h"

namespace hs::game {

template <class T>
class Singleton : public Component {
 public:
  [[nodiscard]] static T* Instance() {
    Engine* engine = Engine::Current();
    if (!engine || quittingEngine_ == engine->serial()) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    if (T* live = instance_.Get()) return live;
    if (T* found = engine->FindObjectOfType<T>()) {
      instance_ = Ref<T>(found);
      return found;
    }
    GameObject& holder = engine->CreateObject("(singleton) " + std::string(T::kTypeName));
    T& made = holder.AddComponent<T>();
    instance_ = Ref<T>(&made);
    return &made;
  }

  // The live instance, or nullptr: never makes one.
  [[nodiscard]] static T* Existing() {
    Engine* engine = Engine::Current();
    if (!engine || quittingEngine_ == engine->serial()) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    if (T* live = instance_.Get()) return live;
    if (T* found = engine->FindObjectOfType<T>()) {
      instance_ = Ref<T>(found);
      return found;
    }
    return nullptr;
  }

  [[nodiscard]] static bool applicationIsQuitting() noexcept {
    Engine* engine = Engine::Current();
    return engine && quittingEngine_ == engine->serial();
  }

  void OnApplicationQuit() override { quittingEngine_ = engine().serial(); }

 private:
  static inline Ref<T> instance_{};
  static inline std::mutex lock_{};
  static inline uint32_t quittingEngine_ = 0;
};

}  // namespace hs::game
