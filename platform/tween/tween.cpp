// tween.cpp: pools, key lists, the update pass, kill and complete of the tween system.
//
// Slots are only ever marked dead while anything may be running a callback (depth_ > 0); the
// sweep after an update pass (or Flush/Clear from outside any callback) frees them. That keeps the
// storage of a running callback alive even when the callback kills its own tween, and it keeps the
// active list untouched while the pass walks it. Tweens made during a pass wait in pending_.
#include "platform/tween/tween.h"

#include <algorithm>

namespace hs {

namespace {
float ReadField(void* f) { return *static_cast<float*>(f); }
void WriteField(void* f, float v) { *static_cast<float*>(f) = v; }

// Interpolation written so that t = 0 and t = 1 give exactly a and b.
float Mix(float a, float b, float t) noexcept { return a * (1 - t) + b * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) noexcept {
  return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
}  // namespace

FloatAccessor FieldAccessor(float& field) noexcept { return {&field, &ReadField, &WriteField}; }

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
  depth_ = 0;
  updating_ = false;
  Clear();
}

// ---- slots --------------------------------------------------------------------------------------

void TweenSystem::Grow() {
  const auto first = static_cast<uint32_t>(hot_.size());
  hot_.AddBlock();
  extra_.AddBlock();
  cold_.AddBlock();
  freeSlots_.reserve(hot_.size());
  // Lowest index on top, so that a fresh pool fills in order and updates walk memory forwards.
  for (uint32_t i = first + Blocks<Hot>::kSize; i-- > first;) freeSlots_.push_back(i);
}

uint32_t TweenSystem::Allocate(Kind kind, float duration) {
  if (freeSlots_.empty()) Grow();
  const uint32_t i = freeSlots_.back();
  freeSlots_.pop_back();
  Hot& h = hot_[i];
  const uint32_t generation = h.generation;
  h = Hot{};
  h.generation = generation;
  h.state = kLive;
  h.kind = kind;
  h.ease = defaultEase;
  h.duration = duration > 0 ? duration : 0;
  h.invDuration = duration > 0 ? 1 / duration : 0;
  extra_[i] = Extra{};
  if (updating_) {
    pending_.push_back(i);
    dirty_ = true;
  } else {
    active_.push_back(i);
  }
  ++live_;
  return i;
}

void TweenSystem::MarkDead(uint32_t i) noexcept {
  Hot& h = hot_[i];
  if (h.state != kLive) return;
  h.state = kDead;
  if (++h.generation == 0) h.generation = 1;  // handles go stale now
  --live_;
  dirty_ = true;
  Unlink(i, kTargetRole);
  Unlink(i, kOwnerRole);
  if (h.kind == Kind::Sequence)
    for (uint32_t k = cold_[i].firstItem; k != kNoIndex; k = items_[k].next)
      if (!items_[k].isCallback) MarkDead(items_[k].child);
}

void TweenSystem::FreeRecord(uint32_t i) noexcept {
  Hot& h = hot_[i];
  if (h.state == kFree) return;
  MarkDead(i);
  Cold& c = cold_[i];
  if (h.kind == Kind::Sequence) {
    for (uint32_t k = c.firstItem; k != kNoIndex;) {
      SeqItem& item = items_[k];
      const uint32_t next = item.next;
      if (!item.isCallback) FreeRecord(item.child);
      item.callback.Reset();
      freeItems_.push_back(k);
      k = next;
    }
  }
  c.onComplete.Reset();
  c.onUpdate.Reset();
  c.getFloat.Reset();
  c.setFloat.Reset();
  c.parent = c.firstItem = c.lastItem = kNoIndex;
  h.state = kFree;
  h.flags = 0;
  freeSlots_.push_back(i);
}

void TweenSystem::Sweep() noexcept {
  if (depth_ > 0) return;
  // Keeps live top-level records; frees dead ones; drops children, which their sequence frees.
  auto keep = [this](uint32_t i) {
    Hot& h = hot_[i];
    if (h.state == kFree || (h.flags & kChild)) return false;
    if (h.state == kLive) return true;
    FreeRecord(i);
    return false;
  };
  size_t n = 0;
  for (uint32_t i : active_)
    if (keep(i)) active_[n++] = i;
  active_.resize(n);
  for (uint32_t i : pending_)
    if (keep(i)) active_.push_back(i);
  pending_.clear();
  dirty_ = false;
}

void TweenSystem::Flush() noexcept {
  if (depth_ == 0 && !updating_) Sweep();
}

TweenSystem::Hot* TweenSystem::Live(uint32_t i, uint32_t generation) noexcept {
  if (i >= hot_.size()) return nullptr;
  Hot& h = hot_[i];
  return h.generation == generation && h.state == kLive ? &h : nullptr;
}

const TweenSystem::Hot* TweenSystem::Live(uint32_t i, uint32_t generation) const noexcept {
  if (i >= hot_.size()) return nullptr;
  const Hot& h = hot_[i];
  return h.generation == generation && h.state == kLive ? &h : nullptr;
}

// ---- creation -----------------------------------------------------------------------------------

Tween TweenSystem::To(FloatAccessor value, float end, float duration) {
  const uint32_t i = Allocate(Kind::Float, duration);
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  h.context = value.context;
  x.get.f = value.get;
  h.set.f = value.set;
  h.toF = end;
  return Handle(i);
}

Tween TweenSystem::To(Vec3Accessor value, Vec3 end, float duration) {
  const uint32_t i = Allocate(Kind::Vec3, duration);
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  h.context = value.context;
  x.get.v = value.get;
  h.set.v = value.set;
  x.to.v = end;
  return Handle(i);
}

Tween TweenSystem::ToRotation(QuatAccessor value, Vec3 endEuler, float duration) {
  const uint32_t i = Allocate(Kind::Quat, duration);
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  h.context = value.context;
  x.get.q = value.get;
  h.set.q = value.set;
  x.to.v = endEuler;
  return Handle(i);
}

Tween TweenSystem::Jump(Vec3Accessor position, Vec3 end, float power, int numJumps, float duration) {
  const uint32_t i = Allocate(Kind::Jump, duration);
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  h.context = position.context;
  x.get.v = position.get;
  h.set.v = position.set;
  x.to.v = end;
  x.power = power;
  x.jumps = numJumps > 0 ? numJumps : 1;
  return Handle(i);
}

Tween TweenSystem::MakeCallableFloat(SmallFn<float()> get, SmallFn<void(float)> set, float end,
                                     float duration) {
  const uint32_t i = Allocate(Kind::Float, duration);
  Hot& h = hot_[i];
  h.flags |= kCallable;
  h.toF = end;
  cold_[i].getFloat = std::move(get);
  cold_[i].setFloat = std::move(set);
  return Handle(i);
}

Tween TweenSystem::MakeNumber(float from, float to, float duration, SmallFn<void(float)> onValue) {
  const uint32_t i = Allocate(Kind::Float, duration);
  Hot& h = hot_[i];
  h.flags |= kCallable | kStartGiven;
  h.fromF = from;
  h.toF = to;
  cold_[i].setFloat = std::move(onValue);
  return Handle(i);
}

Tween TweenSystem::MakeDelayedCall(float seconds, SmallFn<void()> callback, bool realTime) {
  const uint32_t i = Allocate(Kind::Delay, seconds);
  Hot& h = hot_[i];
  if (realTime) h.flags |= kRealTime;
  if (callback) h.flags |= kHasComplete;
  cold_[i].onComplete = std::move(callback);
  return Handle(i);
}

Sequence TweenSystem::CreateSequence() {
  const uint32_t i = Allocate(Kind::Sequence, 0);
  return Sequence(this, i, hot_[i].generation);
}

// ---- key lists ----------------------------------------------------------------------------------

void TweenSystem::Link(uint32_t i, Role role, uint64_t key) {
  if (key == 0) return;
  Cold& c = cold_[i];
  KeyIndex::List& list = index_[role].Insert(key);
  c.key[role] = key;
  c.prev[role] = list.tail;
  c.next[role] = kNoIndex;
  if (list.tail != kNoIndex) cold_[list.tail].next[role] = i;
  else list.head = i;
  list.tail = i;
}

void TweenSystem::Unlink(uint32_t i, Role role) noexcept {
  Cold& c = cold_[i];
  const uint64_t key = c.key[role];
  if (key == 0) return;
  KeyIndex::List* list = index_[role].Find(key);
  if (list) {
    if (c.prev[role] != kNoIndex) cold_[c.prev[role]].next[role] = c.next[role];
    else list->head = c.next[role];
    if (c.next[role] != kNoIndex) cold_[c.next[role]].prev[role] = c.prev[role];
    else list->tail = c.prev[role];
    if (list->head == kNoIndex) index_[role].Erase(key);
  }
  c.key[role] = 0;
  c.prev[role] = c.next[role] = kNoIndex;
}

int TweenSystem::KillList(Role role, uint64_t key) noexcept {
  int n = 0;
  while (const KeyIndex::List* list = index_[role].Find(key)) {
    MarkDead(list->head);  // unlinks it, so the loop ends
    ++n;
  }
  return n;
}

// ---- the frame ----------------------------------------------------------------------------------

void TweenSystem::Update(float scaledDt, float realDt) noexcept {
  if (updating_) return;  // a callback cannot run a nested frame
  updating_ = true;
  ++depth_;
  // Records made during the pass go to pending_ and sweeps wait for its end, so the active list
  // neither changes nor moves while this walk reads it.
  const uint32_t* const ids = active_.data();
  const size_t n = active_.size();
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = ids[k];
    Hot& h = hot_[i];
    const float dt = (h.flags & kRealTime) ? realDt : scaledDt;
    // Most frames of most tweens: a started float through plain accessors, inside a loop.
    constexpr uint16_t kSlowFlags = kStarted | kCallable | kHasUpdate | kChild;
    if (h.kind == Kind::Float && (h.flags & kSlowFlags) == kStarted && h.state == kLive) {
      const float t = h.time + dt;
      if (t < h.duration - kFinishEpsilon) {
        // Here the duration is longer than kFinishEpsilon, so t / duration is below 1.
        h.time = t;
        const float p = t * h.invDuration;
        const bool backward = h.loopType == LoopType::Yoyo && (h.loopIndex & 1);
        const float v = Mix(h.fromF, h.toF, Evaluate(h.ease, backward ? 1 - p : p));
        // A plain float variable is written here rather than through its accessor: no call, and
        // the compiler keeps this loop's state in registers across the store.
        if (h.set.f == &WriteField) *static_cast<float*>(h.context) = v;
        else h.set.f(h.context, v);
        continue;
      }
    }
    if (h.state != kLive || (h.flags & kChild)) continue;
    if (h.kind == Kind::Sequence) AdvanceSequence(i, dt);
    else AdvanceTween(i, dt);
  }
  --depth_;
  updating_ = false;
  if (dirty_) Sweep();
}

bool TweenSystem::ConsumeDelay(Hot& h, float& dt) noexcept {
  if (h.delayLeft <= 0) return true;
  h.delayLeft -= dt;
  if (h.delayLeft > kFinishEpsilon) return false;
  dt = h.delayLeft < 0 ? -h.delayLeft : 0;  // the rest of the frame goes to the tween
  h.delayLeft = 0;
  return true;
}

bool TweenSystem::NextLoop(Hot& h) noexcept {
  // Steps over every loop that the accumulated time has finished; false once the last is done.
  while (h.time >= h.duration - kFinishEpsilon) {
    if (h.loops >= 0 && h.loopIndex + 1 >= h.loops) return false;
    h.loopIndex = h.loops < 0 ? (h.loopIndex + 1) & 1 : h.loopIndex + 1;
    h.time = h.time > h.duration ? h.time - h.duration : 0;
    if (h.duration <= kFinishEpsilon) break;  // a loop of no length: one per frame
  }
  return true;
}

void TweenSystem::AdvanceTween(uint32_t i, float dt) {
  Hot& h = hot_[i];
  if (!ConsumeDelay(h, dt)) return;
  if (!(h.flags & kStarted)) {
    Start(i);
    if (h.state != kLive) return;  // a getter may have ended it
  }
  h.time += dt;
  if (NextLoop(h)) {
    Apply(i, FractionAt(h, h.loopIndex, h.time));
    Notify(i);
    return;
  }
  h.loopIndex = h.loops - 1;
  h.time = h.duration;
  Apply(i, EndFraction(h));
  Notify(i);
  if (h.state == kLive) Finish(i);
}

float TweenSystem::EndFraction(const Hot& h) noexcept {
  const bool backward = h.loopType == LoopType::Yoyo && ((h.loops - 1) & 1);
  return backward ? 0.0f : 1.0f;
}

float TweenSystem::ReadFloat(uint32_t i) {
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  if (!(h.flags & kCallable)) return x.get.f ? x.get.f(h.context) : 0.0f;
  Cold& c = cold_[i];
  return c.getFloat ? c.getFloat() : h.fromF;
}

void TweenSystem::WriteFloat(uint32_t i, float v) {
  Hot& h = hot_[i];
  if (!(h.flags & kCallable)) h.set.f(h.context, v);
  else if (Cold& c = cold_[i]; c.setFloat) c.setFloat(v);
}

void TweenSystem::Start(uint32_t i) {
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  h.flags |= kStarted;
  if (h.flags & kStartGiven) return;
  const bool relative = h.flags & kRelative;
  switch (h.kind) {
    case Kind::Float: {
      const float now = ReadFloat(i);
      if (relative) h.toF += now;
      h.fromF = now;
      break;
    }
    case Kind::Vec3:
    case Kind::Jump: {
      const Vec3 now = x.get.v(h.context);
      if (relative) x.to.v += now;
      x.from.v = now;
      break;
    }
    case Kind::Quat: {
      const Quat now = x.get.q(h.context);
      const Vec3 euler = x.to.v;
      x.to.q = relative ? Normalized(now * Quat::Euler(euler)) : Quat::Euler(euler);
      x.from.q = now;
      break;
    }
    case Kind::Delay:
    case Kind::Sequence: break;
  }
}

void TweenSystem::MakeFrom(uint32_t i) {
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  if (h.flags & (kStarted | kStartGiven)) return;
  const bool relative = h.flags & kRelative;
  switch (h.kind) {
    case Kind::Float: {
      const float now = ReadFloat(i);
      h.fromF = relative ? now + h.toF : h.toF;
      h.toF = now;
      break;
    }
    case Kind::Vec3: {
      const Vec3 now = x.get.v(h.context);
      x.from.v = relative ? now + x.to.v : x.to.v;
      x.to.v = now;
      break;
    }
    case Kind::Quat: {
      const Quat now = x.get.q(h.context);
      const Quat given = Quat::Euler(x.to.v);
      x.from.q = relative ? Normalized(now * given) : given;
      x.to.q = now;
      break;
    }
    case Kind::Jump:
    case Kind::Delay:
    case Kind::Sequence: return;
  }
  h.flags |= kStartGiven;
  Apply(i, 0);
}

void TweenSystem::Apply(uint32_t i, float eased) {
  Hot& h = hot_[i];
  Extra& x = extra_[i];
  switch (h.kind) {
    case Kind::Float: WriteFloat(i, Mix(h.fromF, h.toF, eased)); break;
    case Kind::Vec3: h.set.v(h.context, Mix(x.from.v, x.to.v, eased)); break;
    case Kind::Quat: h.set.q(h.context, Slerp(x.from.q, x.to.q, eased)); break;
    case Kind::Jump: {
      // A parabola per jump on top of the straight move: 0 at each take-off and landing, `power`
      // at the middle of each jump.
      Vec3 p = Mix(x.from.v, x.to.v, eased);
      const float along = Clamp01(eased) * static_cast<float>(x.jumps);
      const float f = along - std::floor(along);
      p.y += x.power * 4 * f * (1 - f);
      h.set.v(h.context, p);
      break;
    }
    case Kind::Delay:
    case Kind::Sequence: break;
  }
}

void TweenSystem::Notify(uint32_t i) {
  Hot& h = hot_[i];
  if (!(h.flags & kHasUpdate) || h.state != kLive) return;
  const bool wasBusy = h.flags & kBusy;
  h.flags |= kBusy;
  cold_[i].onUpdate();
  if (wasBusy) return;
  h.flags &= ~kBusy;
  if ((h.flags & kPendingComplete) && h.state == kLive) {
    h.flags &= ~kPendingComplete;
    CompleteRecord(i);
  }
}

void TweenSystem::Finish(uint32_t i) {
  // The tween is over before its completion runs: inside the callback it is no longer active,
  // and a Kill or Complete of its key there does not see it again.
  const bool fire = hot_[i].flags & kHasComplete;
  MarkDead(i);
  if (!fire) return;
  ++depth_;
  cold_[i].onComplete();
  --depth_;
}

// ---- kill and complete --------------------------------------------------------------------------

bool TweenSystem::CompleteRecord(uint32_t i) {
  Hot& h = hot_[i];
  if (h.state != kLive || (h.flags & kChild) || h.loops < 0) return false;
  if (h.flags & kCompleting) return true;
  if (h.flags & kBusy) {  // its own callback asked: finish once that callback has returned
    h.flags |= kPendingComplete;
    return true;
  }
  h.flags |= kCompleting;
  ++depth_;
  h.delayLeft = 0;
  if (!(h.flags & kStarted)) Start(i);
  if (h.kind == Kind::Sequence) {
    CompleteSequence(i);
  } else {
    h.loopIndex = h.loops - 1;
    h.time = h.duration;
    Apply(i, EndFraction(h));
    Notify(i);
  }
  if (h.state == kLive) Finish(i);
  --depth_;
  return true;
}

int TweenSystem::Complete(uint64_t targetKey) {
  // Only the tweens that exist now: completions may start new tweens on the same key.
  const size_t base = snapshot_.size();
  if (const KeyIndex::List* list = index_[kTargetRole].Find(targetKey))
    for (uint32_t i = list->head; i != kNoIndex; i = cold_[i].next[kTargetRole])
      snapshot_.push_back({i, hot_[i].generation});
  const size_t end = snapshot_.size();
  int n = 0;
  ++depth_;
  for (size_t k = base; k < end; ++k) {
    const Snapshot s = snapshot_[k];  // by value: nested calls may grow the vector
    if (Live(s.index, s.generation) && CompleteRecord(s.index)) ++n;
  }
  --depth_;
  snapshot_.resize(base);
  return n;
}

int TweenSystem::Kill(uint64_t targetKey, bool complete) {
  int n = complete ? Complete(targetKey) : 0;
  return n + KillList(kTargetRole, targetKey);
}

void TweenSystem::KillAll(bool complete) {
  ++depth_;
  if (complete) {
    const size_t base = snapshot_.size();
    for (uint32_t i : active_) snapshot_.push_back({i, hot_[i].generation});
    for (uint32_t i : pending_) snapshot_.push_back({i, hot_[i].generation});
    const size_t end = snapshot_.size();
    for (size_t k = base; k < end; ++k) {
      const Snapshot s = snapshot_[k];
      if (Live(s.index, s.generation)) CompleteRecord(s.index);
    }
    snapshot_.resize(base);
  }
  for (uint32_t i : active_)
    if (!(hot_[i].flags & kChild)) MarkDead(i);
  for (uint32_t i : pending_)
    if (!(hot_[i].flags & kChild)) MarkDead(i);
  --depth_;
}

void TweenSystem::DropOwner(uint64_t ownerKey) noexcept {
  if (ownerKey == 0) return;
  KillList(kOwnerRole, ownerKey);
  KillList(kTargetRole, ownerKey);
}

void TweenSystem::Clear() noexcept {
  for (uint32_t i : active_)
    if (!(hot_[i].flags & kChild)) MarkDead(i);
  for (uint32_t i : pending_)
    if (!(hot_[i].flags & kChild)) MarkDead(i);
  if (depth_ == 0 && !updating_) Sweep();  // else the sweep after the pass frees them
}

bool TweenSystem::IsTweening(uint64_t targetKey) const noexcept {
  return index_[kTargetRole].Find(targetKey) != nullptr;
}

// ---- handle operations --------------------------------------------------------------------------

void TweenSystem::SetCallback(uint32_t i, uint32_t generation, SmallFn<void()> callback,
                              bool onComplete) {
  Hot* h = Live(i, generation);
  if (!h) return;
  // Not while the tween's own callbacks run: the one being replaced may be the one running.
  if (h->flags & kBusy) return;
  const Flag flag = onComplete ? kHasComplete : kHasUpdate;
  if (callback) h->flags |= flag;
  else h->flags &= ~flag;
  (onComplete ? cold_[i].onComplete : cold_[i].onUpdate) = std::move(callback);
}

void TweenSystem::SetKey(uint32_t i, uint32_t generation, Role role, uint64_t key) {
  Hot* h = Live(i, generation);
  if (!h || (role == kTargetRole && (h->flags & kChild))) return;
  Unlink(i, role);
  Link(i, role, key);
}

void TweenSystem::KillOne(uint32_t i, uint32_t generation, bool complete) {
  if (!Live(i, generation)) return;
  if (complete) CompleteRecord(i);
  if (Live(i, generation)) MarkDead(i);
}

}  // namespace hs
