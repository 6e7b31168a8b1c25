#include "platform/core/engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine_registry.h"

namespace hs {

Engine::Engine() : serial_(engine_registry::Enter(*this)), trace_(clock_) {
  // The frame never waits for the disk: a frame's store changes are written after it, off the
  // frame (step 10 below).
  store_.SetWriteTiming(KeyValueStore::WriteTiming::FrameEnd);
  clock_.onTimeScaleWrite = [this](float scale) {
    if (trace_.enabled()) trace_.Emit("timeScale", {{"value", scale}});
  };
}

Engine::~Engine() {
  Shutdown();
  engine_registry::Leave(serial_);
}

Ref<Component>& Engine::InstanceSlot(size_t slot) {
  if (slot >= instances_.size()) instances_.resize(slot + 1);
  return instances_[slot];
}

System*& Engine::SystemSlot(size_t slot) {
  if (slot >= systemsByType_.size()) systemsByType_.resize(slot + 1, nullptr);
  return systemsByType_[slot];
}

// ---- the frame ----------------------------------------------------------------------------------

void Engine::Step(float realDt) {
  inFrame_ = true;

  // 1. Input first: everything later in the frame asks what went down or up during this frame.
  input_.BeginFrame();

  // 2. Clocks: this frame's real time (clamped after a stall) and scaled time. Routines need the
  //    frame number so that waits begun in this frame count from the next one.
  clock_.Advance(realDt);
  routines_.BeginFrame(clock_.frameCount());
  analytics_.Tick(clock_.unscaledDeltaTime());
  const float dt = clock_.deltaTime();
  const float realFrame = clock_.unscaledDeltaTime();

  //    UI pointer dispatch runs here, so a button press is handled in the frame it happened and
  //    before any game update can react to the same press.
  RunSystems(SystemPhase::AfterInput);

  // 3. Physics: move dynamic bodies, then report the trigger contacts that began, so that updates
  //    see this frame's positions and contacts.
  RunSystems(SystemPhase::Physics);

  // 4. First-frame steps: every component that became active since the last frame starts before
  //    its first update. A scene's components were all created (at its load) before any of these.
  RunStarts();

  // 5. Every-frame updates, in creation order. Components added during this pass start next frame.
  RunUpdates();

  // 6. Timed routines whose wait is over (scaled or real seconds, or the next frame).
  routines_.Step(dt, realFrame);

  // 7. Tweens, sequences and delayed calls, each in its own time (scaled or real); then the
  //    animation state machines, whose events call into components like the updates do.
  tweens_.Update(dt, realFrame);
  RunSystems(SystemPhase::Animation);

  // 8. After-update steps: followers and cameras read the poses that the frame has settled.
  RunLateUpdates();
  RunSystems(SystemPhase::Late);

  // 9. End of frame: delayed and deferred destruction, then a requested scene load, then the
  //    sweep of every list that was only marked during the frame.
  EndOfFrame();

  // 10. The frame's store changes go to the save writer as one write (a thread does the disk work),
  //     and writes finished since the last frame are acknowledged. Last, so that every change the
  //     frame made is in the same write.
  store_.EndFrame();

  // 11. Rendering is the front end's, after Step returns.
  inFrame_ = false;
}

void Engine::RunSystems(SystemPhase phase) {
  auto& list = systems_[static_cast<size_t>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]->Step(*this);
}

void Engine::RunStarts() {
  // A start may activate further components; they start in this same step. Each round works on
  // its own batch, so the starts may queue more while it runs.
  while (!startQueue_.empty()) {
    startBatch_.swap(startQueue_);
    for (Component* c : startBatch_) {
      if (c->object_->hasLeftScene()) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when it is enabled again
      c->started_ = true;
      if (c->liveEnabled_) JoinPasses(*c);
      c->OnStart();
    }
    startBatch_.clear();
  }
}

void Engine::RunUpdates() {
  updates_.Run([](Component& c) { c.Update(); });
}

void Engine::RunLateUpdates() {
  lateUpdates_.Run([](Component& c) { c.LateUpdate(); });
}

void Engine::JoinPasses(Component& c) {
  if (c.hooks_ & kUpdateHook) updates_.Add(&c, c.serial_);
  if (c.hooks_ & kLateUpdateHook) lateUpdates_.Add(&c, c.serial_);
}

void Engine::LeavePasses(Component& c) {
  if (c.hooks_ & kUpdateHook) updates_.Remove(&c, c.serial_);
  if (c.hooks_ & kLateUpdateHook) lateUpdates_.Remove(&c, c.serial_);
}

void Engine::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  const double dt = clock_.deltaTime();
  bool anyDue = false;
  for (DelayedDestroy& d : delayedDestroys_) {
    if (d.startFrame < clock_.frameCount()) d.remaining -= dt;
    anyDue = anyDue || d.remaining <= kTimeEpsilon;
  }
  if (!anyDue) return;
  // Destroy may add delayed destroys (none of them due yet): the due ones are taken out first.
  dueDestroys_.clear();
  for (const DelayedDestroy& d : delayedDestroys_)
    if (d.remaining <= kTimeEpsilon) dueDestroys_.push_back(d.id);
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.remaining <= kTimeEpsilon; });
  for (size_t i = 0; i < dueDestroys_.size(); ++i) Destroy(dueDestroys_[i]);
}

void Engine::EndOfFrame() {
  RunDelayedDestroys();
  // Destruction hooks may destroy more objects; keep going until none is left.
  while (!destroyAtEnd_.empty()) {
    destroyBatch_.swap(destroyAtEnd_);
    for (ObjectId id : destroyBatch_)
      if (GameObject* o = Resolve(id)) DestroyTree(*o);
    destroyBatch_.clear();
  }
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    UnloadScene();
    BuildScene(index);
  }
  SweepComponents();
}

void Engine::SweepComponents() {
  // The creation-order list is closed up (and renumbered, which touches every component) only once
  // a quarter of it is holes: a crowd of thousands then pays for it rarely, not whenever one ball
  // goes. The holes keep the order, so the numbers order the components as before.
  if (componentHoles_ * 4 > components_.size()) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->orderIndex_ = i;
    componentHoles_ = 0;
  }
  std::erase_if(startQueue_, [](Component* c) { return c->object_->hasLeftScene(); });
  updates_.Settle();
  lateUpdates_.Settle();
  graveyard_.clear();
}

// ---- objects ------------------------------------------------------------------------------------

ObjectId Engine::AllocateSlot(std::unique_ptr<GameObject> object) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  const ObjectId id{index, slot.generation, serial_};
  object->id_ = id;
  slot.object = std::move(object);
  ++liveObjects_;
  ++objectsMade_;
  return id;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, ObjectId{}, std::move(name)));
  GameObject& obj = *owned;
  AllocateSlot(std::move(owned));
  if (parent) {
    obj.transform_.parent_ = parent;
    parent->children_.push_back(&obj.transform_);
    obj.transform_.Moved();
  }
  return obj;
}

GameObject& Engine::Instantiate(const SpawnTemplate& tpl, Transform* parent) {
  BeginBatch();
  GameObject& root = CreateObject(tpl.name, parent);
  root.transform_.localPosition_ = tpl.position;
  root.transform_.localRotation_ = Normalized(tpl.rotation);
  root.transform_.localScale_ = tpl.scale;
  root.transform_.Moved();
  if (tpl.build) tpl.build(root);
  EndBatch();
  return root;
}

GameObject& Engine::Instantiate(const SpawnTemplate& tpl, Vec3 position, Quat rotation, Transform* parent) {
  BeginBatch();
  GameObject& root = CreateObject(tpl.name, parent);
  root.transform_.SetPosition(position);
  root.transform_.SetRotation(rotation);
  root.transform_.localScale_ = tpl.scale;
  root.transform_.Moved();
  if (tpl.build) tpl.build(root);
  EndBatch();
  return root;
}

void Engine::OnComponentAttached(Component& c) {
  c.orderIndex_ = components_.size();
  c.serial_ = nextComponentSerial_++;
  components_.push_back(&c);
  if (batchDepth_ > 0) {
    batchPending_.push_back(&c);
    return;
  }
  GameObject& obj = *c.object_;
  if (!obj.activeInHierarchy()) return;  // created when the object is first activated
  c.created_ = true;
  c.OnCreate();
  if (c.enabled_ && obj.activeInHierarchy()) Activate(c);
}

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Every object of the batch exists now; only from here do their creation hooks run, so each
  // hook can find the others.
  std::vector<Component*> pending;
  pending.swap(batchPending_);
  for (Component* c : pending) {
    GameObject& obj = *c->object_;
    if (obj.hasLeftScene() || c->created_ || !obj.activeInHierarchy()) continue;
    c->created_ = true;
    c->OnCreate();
    if (c->enabled_ && obj.activeInHierarchy() && !c->liveEnabled_) Activate(*c);
  }
}

void Engine::Activate(Component& c) {
  if (c.liveEnabled_) return;
  c.liveEnabled_ = true;
  if (c.started_) JoinPasses(c);
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Engine::Deactivate(Component& c) {
  if (!c.liveEnabled_) return;
  c.liveEnabled_ = false;
  if (c.started_) LeavePasses(c);
  c.OnDisable();
}

void Engine::CollectTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform_.children_) CollectTree(child->gameObject(), out);
}

void Engine::PropagateActivation(GameObject& root, bool becameActive) {
  // The objects whose activeInHierarchy changed: root, and the descendants reached through
  // objects that are active themselves. Collected first, because hooks may change the hierarchy.
  // The hooks may show or hide other trees, which run this again: each call works on its own end
  // of the shared list, by index, and gives it back when done.
  const size_t first = activationChanged_.size();
  activationStack_.push_back(&root);
  while (!activationStack_.empty()) {
    GameObject* o = activationStack_.back();
    activationStack_.pop_back();
    activationChanged_.push_back(o->id_);
    for (Transform* child : o->transform_.children_)
      if (child->gameObject().activeSelf_) activationStack_.push_back(&child->gameObject());
  }
  const size_t last = activationChanged_.size();
  for (size_t k = first; k < last; ++k) {
    const ObjectId id = activationChanged_[k];
    GameObject* o = Resolve(id);
    if (!o) continue;
    if (!becameActive) routines_.StopOwnedBy(id);  // routines end with their object's activity
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (becameActive != o->activeInHierarchy()) break;  // a hook flipped it back
      if (becameActive) {
        if (!c.created_) {
          if (batchDepth_ > 0) continue;  // the batch's end creates it
          c.created_ = true;
          c.OnCreate();
        }
        if (c.enabled_ && o->activeInHierarchy()) Activate(c);
      } else {
        Deactivate(c);
      }
      if (!IsAlive(id)) break;
    }
  }
  activationChanged_.resize(first);
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
  if (object.hasLeftScene()) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({object.id_, delaySeconds, clock_.frameCount()});
    return;
  }
  if (object.isBeingDestroyed()) return;
  object.destroyState_ = DestroyState::Marked;
  destroyAtEnd_.push_back(object.id_);
}

void Engine::Destroy(ObjectId id, float delaySeconds) {
  if (GameObject* o = Resolve(id)) Destroy(*o, delaySeconds);
}

void Engine::DestroyImmediate(GameObject& object) { DestroyTree(object); }

void Engine::DestroyTree(GameObject& root) {
  if (root.hasLeftScene()) return;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  std::erase_if(tree, [](GameObject* o) { return o->hasLeftScene(); });
  for (GameObject* o : tree) o->destroyState_ = DestroyState::Dying;  // hooks may run, nothing re-enters

  // Hooks first, while every object of the tree is still alive and reachable.
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) Deactivate(*o->components_[i]);
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.created_) c.OnDestroy();
    }

  // Then the object's routines and tweens end, its handles go empty and it leaves every list.
  if (Transform* p = root.transform_.parent_) p->DetachChild(&root.transform_);
  root.transform_.parent_ = nullptr;
  root.transform_.Moved();
  for (GameObject* o : tree) {
    routines_.StopOwnedBy(o->id_);
    tweens_.DropOwner(o->id_.Key());
    for (const auto& c : o->components_) {
      if (c->orderIndex_ < components_.size() && components_[c->orderIndex_] == c.get()) {
        components_[c->orderIndex_] = nullptr;
        ++componentHoles_;
      }
    }
    o->destroyState_ = DestroyState::Destroyed;
    Slot& slot = slots_[o->id_.index];
    graveyard_.push_back(std::move(slot.object));
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(o->id_.index);
    --liveObjects_;
    ++objectsDestroyed_;
  }
  if (!inFrame_) SweepComponents();
}

GameObject* Engine::FindObject(std::string_view name) const noexcept {
  for (const Slot& s : slots_)
    if (s.object && !s.object->hasLeftScene() && s.object->name == name) return s.object.get();
  return nullptr;
}

// ---- scenes -------------------------------------------------------------------------------------

int Engine::AddScene(SceneDef scene) {
  scenes_.push_back(std::move(scene));
  return static_cast<int>(scenes_.size()) - 1;
}

const std::string& Engine::sceneName(int index) const {
  static const std::string kNone;
  return index >= 0 && index < sceneCount() ? scenes_[static_cast<size_t>(index)].name : kNone;
}

void Engine::LoadScene(int buildIndex) {
  HS_ASSERT(buildIndex >= 0 && buildIndex < sceneCount(), "LoadScene: no scene with that build index");
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    std::fprintf(stderr, "hoopsiege: no scene with build index %d (the build has %d)\n", buildIndex,
                 sceneCount());
    return;
  }
  // Always at the end of a frame (this one, or the next when called between frames): the caller
  // may be deep inside a callback of an object the load destroys, such as a button's click or an
  // event raise.
  pendingScene_ = buildIndex;
}

void Engine::UnloadScene() {
  for (auto& list : systems_)
    for (auto& s : list) s->OnSceneUnload(*this);
  delayedDestroys_.clear();
  destroyAtEnd_.clear();
  for (Slot& s : slots_)
    if (s.object && !s.object->hasLeftScene() && !s.object->transform_.parent_) DestroyTree(*s.object);
}

void Engine::BuildScene(int index) {
  activeScene_ = index;
  if (trace_.enabled()) trace_.Emit("scene", {{"index", index}, {"name", sceneName(index)}});
  BeginBatch();
  if (scenes_[static_cast<size_t>(index)].build) scenes_[static_cast<size_t>(index)].build(*this);
  EndBatch();
  onSceneLoaded.Raise();
}

// ---- application --------------------------------------------------------------------------------

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->created_) c->OnApplicationQuit();
  for (Slot& s : slots_)
    if (s.object && !s.object->hasLeftScene() && !s.object->transform_.parent_) DestroyTree(*s.object);
  tweens_.Clear();
  routines_.StopAll();
  SweepComponents();
  // Quitting writes every change, the last frame's included, trying a failed write once more. The
  // program then closes the store, whose answer says whether the disk still refuses it.
  store_.Flush();
}

}  // namespace hs
