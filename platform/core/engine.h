// engine.h: the engine: its object table, its scenes, its services and the frame function.
//
// One Engine runs the application. It owns every scene object (in a table of generational slots),
// the list of scenes by build index, the clocks, the input state, the random source, the timed
// routines, the tweens, the save store, the analytics sink, the trace, and the systems that the
// service modules add (physics, animation, UI, effects, cameras). Step() advances one frame; its
// comments give the order and the reason for each step.
//
// Engines may live side by side (tests make and drop them freely): an id carries the serial of the
// engine that made it and resolves through that engine alone (Engine::Find), so an id kept from a
// dropped engine reads as empty, and each engine keeps its own single instances (InstanceSlot).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/core/assert.h"
#include "platform/core/clock.h"
#include "platform/core/update_list.h"
#include "platform/core/event.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/trace.h"
#include "platform/store/kv_store.h"
#include "platform/tween/tween.h"

namespace hs {

// A description of an object tree that the game instantiates at run time (an enemy, a coin, a
// level). `build` fills in the root: components, fields, children. The root gets the template's
// name and pose unless the caller gives a pose.
struct SpawnTemplate {
  std::string name;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  std::function<void(GameObject& root)> build;
};
using TemplateRef = std::shared_ptr<const SpawnTemplate>;

// A scene of the build list: `build` creates its objects.
struct SceneDef {
  std::string name;
  std::function<void(Engine&)> build;
};

// Where in the frame a system runs (see Engine::Step).
enum class SystemPhase { AfterInput, Physics, Animation, Late, Count };

// A service that steps once per frame at its phase: physics, animation, UI input, effects, cameras.
class System {
 public:
  virtual ~System() = default;
  virtual void Step(Engine& engine) = 0;
  // The active scene is about to be destroyed for a load.
  virtual void OnSceneUnload(Engine& /*engine*/) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine with this serial, or nullptr: how an ObjectId finds the engine that made it.
  [[nodiscard]] static Engine* Find(uint32_t serial) noexcept;
  [[nodiscard]] uint32_t serial() const noexcept { return serial_; }

  // ---- the frame -------------------------------------------------------------------------------
  // Advances one frame that lasted `realDt` seconds of real time.
  void Step(float realDt);

  // ---- objects ---------------------------------------------------------------------------------
  // A new empty object at the scene root (or under `parent`, keeping local values at zero).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Instantiates a template with its own pose, at the root or under `parent` (pose counted from
  // the parent).
  GameObject& Instantiate(const SpawnTemplate& tpl, Transform* parent = nullptr);
  // Instantiates a template at a world position and rotation, optionally under a parent.
  GameObject& Instantiate(const SpawnTemplate& tpl, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);
  // Destroys the object and its children at the end of this frame, or after `delaySeconds` of
  // scaled time.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(ObjectId id, float delaySeconds = 0);
  // Destroys the object and its children now: hooks run, handles go empty, routines and tweens end.
  // The memory itself is released at the end of the frame, so callers up the stack stay safe.
  void DestroyImmediate(GameObject& object);

  [[nodiscard]] bool IsAlive(ObjectId id) const noexcept;
  [[nodiscard]] GameObject* Resolve(ObjectId id) const noexcept;
  // The first component of type T, in creation order, on an active object.
  template <class T>
  [[nodiscard]] T* FindObjectOfType() const noexcept;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // The same into `out` (cleared first), so that a caller that asks every frame reuses its storage.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // The first live object with this name, active or not.
  [[nodiscard]] GameObject* FindObject(std::string_view name) const noexcept;
  [[nodiscard]] size_t objectCount() const noexcept { return liveObjects_; }
  // Objects made and destroyed since the engine began (benchmarks tell steady frames by them).
  [[nodiscard]] uint64_t objectsMade() const noexcept { return objectsMade_; }
  [[nodiscard]] uint64_t objectsDestroyed() const noexcept { return objectsDestroyed_; }

  // ---- scenes ----------------------------------------------------------------------------------
  int AddScene(SceneDef scene);  // gives the build index
  // Loads the scene at the end of this frame, or of the next one when called between frames. The
  // old scene is destroyed entirely first; the new scene's first-frame steps run in the frame after.
  void LoadScene(int buildIndex);
  void ReloadScene() { LoadScene(activeScene_); }
  [[nodiscard]] int activeSceneIndex() const noexcept { return activeScene_; }
  [[nodiscard]] int sceneCount() const noexcept { return static_cast<int>(scenes_.size()); }
  [[nodiscard]] const std::string& sceneName(int index) const;
  // Raised after a scene has been built and its objects created.
  Event onSceneLoaded;

  // ---- services --------------------------------------------------------------------------------
  [[nodiscard]] Clock& clock() noexcept { return clock_; }
  [[nodiscard]] Input& input() noexcept { return input_; }
  [[nodiscard]] Random& random() noexcept { return random_; }
  [[nodiscard]] RoutineScheduler& routines() noexcept { return routines_; }
  [[nodiscard]] TweenSystem& tweens() noexcept { return tweens_; }
  [[nodiscard]] KeyValueStore& store() noexcept { return store_; }
  [[nodiscard]] Analytics& analytics() noexcept { return analytics_; }
  [[nodiscard]] Trace& trace() noexcept { return trace_; }

  // Adds the engine's one system of type S; a second one of the same type is a fault.
  template <class S>
  S& AddSystem(SystemPhase phase, std::unique_ptr<S> system) {
    S& ref = *system;
    System*& slot = SystemSlot(TypeSlot<S>());
    HS_ASSERT(slot == nullptr, "AddSystem: the engine already has a system of this type");
    slot = &ref;
    systems_[static_cast<size_t>(phase)].push_back(std::move(system));
    return ref;
  }
  // The system added as type S, or nullptr.
  template <class S>
  [[nodiscard]] S* GetSystem() const noexcept {
    const size_t slot = TypeSlot<S>();
    return slot < systemsByType_.size() ? static_cast<S*>(systemsByType_[slot]) : nullptr;
  }

  // ---- single instances ------------------------------------------------------------------------
  // A type that is single per engine (the game's managers) keeps its instance's handle in the slot
  // TypeSlot<T>() of each engine, so two engines never share one.
  [[nodiscard]] Ref<Component>& InstanceSlot(size_t slot);

  // ---- application -----------------------------------------------------------------------------
  void Quit() noexcept { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const noexcept { return quitRequested_; }
  // Shutdown has begun: the quit hooks run or have run, and the objects are going.
  [[nodiscard]] bool isQuitting() const noexcept { return shutDown_; }

  // ---- poses -----------------------------------------------------------------------------------
  // A clock that ticks on every change of any transform's local pose or parent; transforms keep
  // their world pose, and physics its shapes, against it (Transform::MovedSince).
  [[nodiscard]] uint64_t poseClock() const noexcept { return poseClock_; }
  [[nodiscard]] uint64_t NextPoseStamp() noexcept { return ++poseClock_; }
  // Runs OnApplicationQuit everywhere, then destroys every object. Also done by the destructor.
  void Shutdown();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct DelayedDestroy {
    ObjectId id;
    double remaining;
    int64_t startFrame;  // the countdown starts with the next frame
  };

  // Frame steps.
  void RunSystems(SystemPhase phase);
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDelayedDestroys();
  void EndOfFrame();

  // Object management.
  ObjectId AllocateSlot(std::unique_ptr<GameObject> object);
  void BeginBatch() noexcept { ++batchDepth_; }
  void EndBatch();
  void OnComponentAttached(Component& c);
  void Activate(Component& c);    // the component became active and enabled
  void Deactivate(Component& c);  // it stopped being active and enabled
  void PropagateActivation(GameObject& root, bool becameActive);
  void DestroyTree(GameObject& object);
  void CollectTree(GameObject& object, std::vector<GameObject*>& out);
  void UnloadScene();
  void BuildScene(int index);
  void SweepComponents();
  System*& SystemSlot(size_t slot);
  void JoinPasses(Component& c);   // c is started, active and enabled now
  void LeavePasses(Component& c);  // c was, and is no longer

  uint32_t serial_;
  Clock clock_;
  Input input_;
  Random random_;
  Trace trace_;
  RoutineScheduler routines_;
  TweenSystem tweens_;
  KeyValueStore store_;
  Analytics analytics_;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveObjects_ = 0;
  uint64_t objectsMade_ = 0;
  uint64_t objectsDestroyed_ = 0;
  std::vector<Component*> components_;  // creation order; null where destroyed, swept at frame end
  size_t componentHoles_ = 0;  // null entries of components_
  uint64_t nextComponentSerial_ = 1;
  uint64_t poseClock_ = 1;
  UpdateList updates_;         // the Update pass: started, active, enabled components with the hook
  UpdateList lateUpdates_;     // the LateUpdate pass, likewise
  std::vector<Component*> startQueue_;
  std::vector<Component*> startBatch_;  // the queue being started; kept to reuse its storage
  std::vector<Component*> batchPending_;
  int batchDepth_ = 0;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<ObjectId> destroyAtEnd_;
  std::vector<ObjectId> destroyBatch_;  // the ends being destroyed; kept to reuse its storage
  std::vector<ObjectId> dueDestroys_;
  std::vector<GameObject*> activationStack_;  // PropagateActivation's walk, emptied before its hooks
  std::vector<ObjectId> activationChanged_;   // what each running PropagateActivation changes, nested calls at the end
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at the end of the frame

  std::vector<Ref<Component>> instances_;  // by type slot
  std::vector<System*> systemsByType_;      // by type slot

  std::vector<SceneDef> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;

  std::vector<std::unique_ptr<System>> systems_[static_cast<size_t>(SystemPhase::Count)];
};

// ---- inline and templates -----------------------------------------------------------------------

// Inline: every handle asks it, many times a frame.
inline bool Engine::IsAlive(ObjectId id) const noexcept {
  return id.world == serial_ && id.generation != 0 && id.index < slots_.size() &&
         slots_[id.index].generation == id.generation && slots_[id.index].object;
}

inline GameObject* Engine::Resolve(ObjectId id) const noexcept {
  return IsAlive(id) ? slots_[id.index].object.get() : nullptr;
}

template <class T>
T* Engine::FindObjectOfType() const noexcept {
  for (Component* c : components_) {
    if (!c) continue;
    if (T* t = ComponentAs<T>(c); t && c->gameObject().activeInHierarchy()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  FindObjectsOfType(out, includeInactive);
  return out;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  for (Component* c : components_) {
    if (!c) continue;
    if (T* t = ComponentAs<T>(c); t && (includeInactive || c->gameObject().activeInHierarchy()))
      out.push_back(t);
  }
}

}  // namespace hs
