// tween.h: the game's tweening library: tweens, sequences and delayed calls.
//
// A tween animates one value over a duration with an ease: a float, a Vec3 (position, scale,
// Euler angles), a rotation (quaternion, shortest way), a jump (a move with arcs on y), or a plain
// number handed to a callback. A tween can run from its current value to a target, or From() a
// given value to its current one; it can be relative (end = start + delta), delayed, looped
// (restart or yoyo, counted or endless), timed in scaled or real seconds, and it can call back on
// every update and on completion. A sequence chains tweens, intervals and callbacks on one
// timeline. A delayed call runs a callback once after some seconds.
//
// Timing rules (they are what the game's timings are written against):
//   * Nothing moves in the call that creates it. A tween first advances in the next Update (for
//     one created inside an Update pass: the next pass), after its delay has run out.
//   * A "to" tween reads its start value on that first advance, not at creation, so that tweens
//     chained from a completion start where the previous one ended. A From() tween sets the value
//     to its start at once, when From() is called, and reads the end value at that moment.
//   * Time left over from a frame carries into the delay's end, into the next loop and so on.
//   * A duration, delay or loop counts as over when less than kFinishEpsilon (1e-5 s) of it is
//     left, so that sums of frame times such as 0.1 + 0.1 + ... end on the frame one expects.
//   * Completion fires after the last loop; the final value is exactly the end value (or, for a
//     yoyo with an even loop count, exactly the start value).
//
// Grouping: a tween may name a target key (SetTarget; usually ObjectId::Key() of the object it
// animates) for Kill(key) (stop where it is, no completion) and Complete(key) (jump to the end and
// fire the completion; tweens that such a completion creates are not completed by the same call),
// and an owner key (SetOwner) for DropOwner(key), which the engine calls when that object is
// destroyed: every tween targeted at or owned by it ends at once without callbacks, so a tween may
// hold a raw pointer into its owner. Both indexes are intrusive lists per key: the cost of a kill is
// the number of tweens of that key.
//
// Storage: records live by value in fixed blocks that never move (callbacks may create tweens while
// the system is calling them) and are recycled through a free list; handles carry a generation and
// go stale when their tween ends. Callbacks are SmallFn (inline storage), so a creation with small
// callbacks allocates nothing once the pools are warm, and an update never allocates.
//
// Needs platform/math/math.h (Vec3, Quat) and the standard library; knows nothing of objects.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/key_index.h"
#include "platform/tween/small_fn.h"

namespace hs {

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run back from the end to the start
};

// How a value is read and written: plain function pointers and a context, so that an update costs
// one indirect call and stores nothing per tween but three pointers.
struct FloatAccessor {
  void* context = nullptr;
  float (*get)(void*) = nullptr;
  void (*set)(void*, float) = nullptr;
};
struct Vec3Accessor {
  void* context = nullptr;
  Vec3 (*get)(void*) = nullptr;
  void (*set)(void*, Vec3) = nullptr;
};
struct QuatAccessor {
  void* context = nullptr;
  Quat (*get)(void*) = nullptr;
  void (*set)(void*, Quat) = nullptr;
};

// An accessor over a float variable that outlives the tween.
[[nodiscard]] FloatAccessor FieldAccessor(float& field) noexcept;

// A component's property is tweened with TweenMember (platform/object_tweens/component_tweens.h),
// which also binds the component's object as the tween's owner.

class TweenSystem;
class Tween;

// The operations shared by tween and sequence handles. A handle is a small value (system, slot,
// generation); once its tween has ended every operation does nothing and IsActive() is false.
// Setters return the handle, so that calls chain: tweens.To(...).SetEase(Ease::Linear).SetLoops(2).
template <class Self>
class TweenHandle {
 public:
  TweenHandle() noexcept = default;

  // The tween is still running (or waiting for its delay).
  [[nodiscard]] bool IsActive() const noexcept;
  Self SetEase(Ease ease) const noexcept;
  // count: how many times it plays (1 = once); -1 plays for ever.
  Self SetLoops(int count, LoopType type = LoopType::Restart) const noexcept;
  // The end value given at creation is a delta from the start value. Call before From().
  Self SetRelative(bool relative = true) const noexcept;
  // Turns the tween around: it runs from the value given at creation to the current value, and
  // the value jumps to that start now. Not for jumps, numbers or started tweens.
  Self From() const noexcept;
  Self SetDelay(float seconds) const noexcept;
  // true: the tween runs in real time, unaffected by the time scale.
  Self SetUpdate(bool realTime) const noexcept;
  // The key that Kill(key), Complete(key) and IsTweening(key) find this tween by.
  Self SetTarget(uint64_t key) const noexcept;
  // The object whose memory the tween touches; DropOwner(key) ends the tween without callbacks.
  Self SetOwner(uint64_t key) const noexcept;
  // Both: the object that the tween animates, e.g. an image whose fill amount it tweens.
  Self SetLink(uint64_t key) const noexcept { return SetTarget(key).SetOwner(key); }
  // The callbacks are kept for the tween's life; they cannot be replaced from inside the tween's
  // own callbacks (such a call is ignored).
  template <class F>
  Self OnComplete(F&& callback) const;
  template <class F>
  Self OnUpdate(F&& callback) const;

  // Stops the tween where it is; with complete, jumps to the end and fires the completion first.
  void Kill(bool complete = false) const;
  // Jumps to the end (after the last loop) and fires the completion. Endless tweens have no end
  // and are left running.
  void Complete() const;

  [[nodiscard]] TweenSystem* system() const noexcept { return system_; }

 protected:
  friend class TweenSystem;
  TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation) noexcept
      : system_(system), index_(index), generation_(generation) {}
  [[nodiscard]] Self Me() const noexcept { return static_cast<const Self&>(*this); }

  TweenSystem* system_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Tween : public TweenHandle<Tween> {
 public:
  Tween() noexcept = default;

 private:
  friend class TweenSystem;
  friend class Sequence;
  using TweenHandle::TweenHandle;
};

// A timeline of tweens, intervals and callbacks. Build it in the call that creates it: once it
// has started, it takes no more items. Tweens given to a sequence are driven by it: their own
// delay shifts them on the timeline, their loops count in their length (endless becomes once),
// their time setting and target are ignored, while their owner still ends them (and only them) if
// that object is destroyed. On a yoyo pass callbacks fire as the playhead crosses them backwards.
class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() noexcept = default;

  // After everything so far.
  Sequence Append(Tween tween) const noexcept;
  // Alongside the last item appended (tween, interval or callback).
  Sequence Join(Tween tween) const noexcept;
  // At `time` seconds from the sequence's start.
  Sequence Insert(float time, Tween tween) const noexcept;
  Sequence AppendInterval(float seconds) const noexcept;
  template <class F>
  Sequence AppendCallback(F&& callback) const;
  template <class F>
  Sequence InsertCallback(float time, F&& callback) const;

  // Seconds of one pass (all loops excluded).
  [[nodiscard]] float Duration() const noexcept;
  // The same tween as a plain handle.
  [[nodiscard]] Tween AsTween() const noexcept { return Tween(system_, index_, generation_); }

 private:
  friend class TweenSystem;
  using TweenHandle::TweenHandle;
};

class TweenSystem {
 public:
  static constexpr float kFinishEpsilon = 1e-5f;

  // The ease of tweens made from now on, unless they set their own.
  Ease defaultEase = Ease::OutQuad;

  TweenSystem();
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // ---- creation --------------------------------------------------------------------------------
  Tween To(FloatAccessor value, float end, float duration);
  Tween To(Vec3Accessor value, Vec3 end, float duration);
  // A rotation to Euler angles `endEuler` (degrees), the shortest way. Relative: turns by the
  // angles from the start rotation. (For a turn of the full amount, tween the Euler angles.)
  Tween ToRotation(QuatAccessor value, Vec3 endEuler, float duration);
  // A move to `end` with `numJumps` arcs of height `power` added on y.
  Tween Jump(Vec3Accessor position, Vec3 end, float power, int numJumps, float duration);
  // A float read and written through callables (their captures live in the tween).
  template <class G, class S>
  Tween To(G&& getter, S&& setter, float end, float duration);
  // An int read and written through callables; the value is rounded to the nearest int.
  template <class G, class S>
  Tween ToInt(G&& getter, S&& setter, int end, float duration);
  // A number from `from` to `to`, handed to `onValue` on every update.
  template <class F>
  Tween Number(float from, float to, float duration, F&& onValue);
  // An int from `from` to `to` (rounded), handed to `onValue` on every update.
  template <class F>
  Tween Int(int from, int to, float duration, F&& onValue);
  // Calls `callback` once after `seconds` (scaled, or real with realTime). The callback is the
  // tween's completion, so Kill drops it and Complete runs it now.
  template <class F>
  Tween DelayedCall(float seconds, F&& callback, bool realTime = false);
  Sequence CreateSequence();

  // ---- the frame (called by the engine) --------------------------------------------------------
  // Advances every tween by its own time: `scaledDt` or, for real-time tweens, `realDt`.
  void Update(float scaledDt, float realDt) noexcept;
  // The object with this key is being destroyed: its tweens end now, without callbacks.
  void DropOwner(uint64_t ownerKey) noexcept;
  // Ends every tween without callbacks and returns every slot to the pools.
  void Clear() noexcept;

  // ---- groups ----------------------------------------------------------------------------------
  // Stops the key's tweens where they are (with complete: completes them first). Returns how many.
  int Kill(uint64_t targetKey, bool complete = false);
  // Completes the key's tweens that exist now. Returns how many.
  int Complete(uint64_t targetKey);
  void KillAll(bool complete = false);
  [[nodiscard]] bool IsTweening(uint64_t targetKey) const noexcept;
  // Live tweens, sequences and delayed calls (tweens inside a sequence included).
  [[nodiscard]] size_t activeCount() const noexcept { return live_; }
  // Slots in the pools, used or free.
  [[nodiscard]] size_t capacity() const noexcept { return hot_.size(); }
  // Returns the slots of ended tweens to the pools now (Update does it after every pass).
  void Flush() noexcept;

 private:
  template <class>
  friend class TweenHandle;
  friend class Sequence;

  enum class Kind : uint8_t { Float, Vec3, Quat, Jump, Delay, Sequence };
  enum State : uint8_t { kFree, kLive, kDead };
  enum Role : uint8_t { kTargetRole, kOwnerRole };
  enum Flag : uint16_t {
    kRealTime = 1 << 0,
    kRelative = 1 << 1,
    kStarted = 1 << 2,         // the start value has been read
    kStartGiven = 1 << 3,      // From() or a number tween: the start is fixed
    kCallable = 1 << 4,        // the float goes through SmallFn accessors
    kChild = 1 << 5,           // driven by a sequence
    kHasUpdate = 1 << 6,
    kHasComplete = 1 << 7,
    kBusy = 1 << 8,            // its callbacks or items are running
    kCompleting = 1 << 9,
    kPendingComplete = 1 << 10,  // Complete() was asked while busy
  };

  union Value {
    Vec3 v;
    Quat q;
    Value() noexcept : q() {}
  };
  union Getter {
    float (*f)(void*);
    Vec3 (*v)(void*);
    Quat (*q)(void*);
  };
  union Setter {
    void (*f)(void*, float);
    void (*v)(void*, Vec3);
    void (*q)(void*, Quat);
  };

  // What an update reads. The first cache line holds everything a running float tween needs, so
  // that a frame of many such tweens streams one line per tween.
  struct alignas(64) Hot {
    uint32_t generation = 1;
    State state = kFree;
    Kind kind = Kind::Float;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint16_t flags = 0;
    int32_t loops = 1;      // -1: endless
    int32_t loopIndex = 0;  // for endless loops only its parity is kept
    float delayLeft = 0;
    float duration = 0;     // of one loop; of one pass for a sequence
    float invDuration = 0;  // 1 / duration, 0 for no duration
    float time = 0;         // into the current loop; in a sequence: the local time last applied
    void* context = nullptr;
    Setter set{};
    float fromF = 0, toF = 0;  // float kinds
    // Second line: the other kinds.
    Getter get{};
    Value from, to;  // a rotation keeps its end Euler angles in `to` until it starts
    float power = 0;  // jumps
    int32_t jumps = 0;
  };

  // What only creation, callbacks and grouping need.
  struct Cold {
    SmallFn<void()> onComplete;
    SmallFn<void()> onUpdate;
    SmallFn<float()> getFloat;
    SmallFn<void(float)> setFloat;
    uint64_t key[2] = {0, 0};  // by Role
    uint32_t prev[2] = {kNoIndex, kNoIndex};
    uint32_t next[2] = {kNoIndex, kNoIndex};
    uint32_t parent = kNoIndex;
    uint32_t firstItem = kNoIndex;  // sequences
    uint32_t lastItem = kNoIndex;
    float lastStart = 0;
  };

  struct SeqItem {
    bool isCallback = false;
    bool reached = false;  // the playhead is at or past its start
    float start = 0;
    float span = 0;
    uint32_t child = kNoIndex;
    uint32_t prev = kNoIndex;
    uint32_t next = kNoIndex;
    SmallFn<void()> callback;
  };

  // Fixed blocks that never move, indexed like one array.
  template <class T>
  class Blocks {
   public:
    static constexpr uint32_t kShift = 9;
    static constexpr uint32_t kSize = 1u << kShift;
    T& operator[](uint32_t i) noexcept { return blocks_[i >> kShift][i & (kSize - 1)]; }
    const T& operator[](uint32_t i) const noexcept { return blocks_[i >> kShift][i & (kSize - 1)]; }
    [[nodiscard]] size_t size() const noexcept { return blocks_.size() * kSize; }
    void AddBlock() { blocks_.push_back(std::make_unique<T[]>(kSize)); }

   private:
    std::vector<std::unique_ptr<T[]>> blocks_;
  };

  struct Snapshot {
    uint32_t index;
    uint32_t generation;
  };

  // Slots.
  uint32_t Allocate(Kind kind, float duration);
  void Grow();
  void FreeRecord(uint32_t i) noexcept;
  void MarkDead(uint32_t i) noexcept;
  void Sweep() noexcept;
  [[nodiscard]] Hot* Live(uint32_t i, uint32_t generation) noexcept;
  [[nodiscard]] const Hot* Live(uint32_t i, uint32_t generation) const noexcept;
  [[nodiscard]] Tween Handle(uint32_t i) noexcept { return Tween(this, i, hot_[i].generation); }
  Tween MakeCallableFloat(SmallFn<float()> get, SmallFn<void(float)> set, float end, float duration);
  Tween MakeNumber(float from, float to, float duration, SmallFn<void(float)> onValue);
  Tween MakeDelayedCall(float seconds, SmallFn<void()> callback, bool realTime);

  // Key lists.
  void Link(uint32_t i, Role role, uint64_t key);
  void Unlink(uint32_t i, Role role) noexcept;
  int KillList(Role role, uint64_t key) noexcept;

  // Playing.
  void AdvanceTween(uint32_t i, float dt);
  void AdvanceSequence(uint32_t s, float dt);
  [[nodiscard]] static bool ConsumeDelay(Hot& h, float& dt) noexcept;
  [[nodiscard]] bool NextLoop(Hot& h) noexcept;
  void Start(uint32_t i);
  void MakeFrom(uint32_t i);
  void Apply(uint32_t i, float eased);
  [[nodiscard]] static float FractionAt(const Hot& h, int32_t loop, float timeInLoop) noexcept;
  [[nodiscard]] static float EndFraction(const Hot& h) noexcept;
  [[nodiscard]] float ReadFloat(uint32_t i);
  void WriteFloat(uint32_t i, float v);
  void Notify(uint32_t i);
  void Finish(uint32_t i);
  bool CompleteRecord(uint32_t i);

  // Sequences.
  bool AddChild(uint32_t s, uint32_t sGen, Tween child, int mode, float time) noexcept;
  uint32_t NewItem();
  void AddCallbackItem(uint32_t s, uint32_t sGen, SmallFn<void()> callback, float time);
  void AddInterval(uint32_t s, uint32_t sGen, float seconds) noexcept;
  void Render(uint32_t s, float t, bool forward);
  void Rewind(uint32_t s);
  void GotoChild(uint32_t c, float localTime, bool forward);
  void CompleteSequence(uint32_t s);

  // Handle operations.
  void SetCallback(uint32_t i, uint32_t generation, SmallFn<void()> callback, bool onComplete);
  void SetKey(uint32_t i, uint32_t generation, Role role, uint64_t key);
  void KillOne(uint32_t i, uint32_t generation, bool complete);

  Blocks<Hot> hot_;
  Blocks<Cold> cold_;
  Blocks<SeqItem> items_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> freeItems_;
  std::vector<uint32_t> active_;   // top-level records in creation order, swept after each pass
  std::vector<uint32_t> pending_;  // made during a pass; they join active_ after it
  std::vector<Snapshot> snapshot_;
  KeyIndex index_[2];
  size_t live_ = 0;
  int depth_ = 0;  // callbacks may be running: slots are only marked, never freed
  bool updating_ = false;
  bool dirty_ = false;  // something to sweep
};

// ---- inline definitions ------------------------------------------------------------------------

// The eased fraction of the way from start to end at `timeInLoop` into loop `loop`; a yoyo's odd
// loops run the curve backwards. Inline: every update of every tween comes here.
inline float TweenSystem::FractionAt(const Hot& h, int32_t loop, float timeInLoop) noexcept {
  float p = h.duration > 0 ? timeInLoop * h.invDuration : 1;
  if (p > 1) p = 1;
  const bool backward = h.loopType == LoopType::Yoyo && (loop & 1);
  return Evaluate(h.ease, backward ? 1 - p : p);
}

// ---- handle definitions -------------------------------------------------------------------------

template <class Self>
bool TweenHandle<Self>::IsActive() const noexcept {
  return system_ && system_->Live(index_, generation_);
}

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease) const noexcept {
  if (auto* h = system_ ? system_->Live(index_, generation_) : nullptr) h->ease = ease;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int count, LoopType type) const noexcept {
  auto* h = system_ ? system_->Live(index_, generation_) : nullptr;
  if (h && !(h->flags & TweenSystem::kChild)) {
    h->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    h->loopType = type;
  }
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetRelative(bool relative) const noexcept {
  auto* h = system_ ? system_->Live(index_, generation_) : nullptr;
  if (h && !(h->flags & TweenSystem::kStarted)) {
    if (relative) h->flags |= TweenSystem::kRelative;
    else h->flags &= ~TweenSystem::kRelative;
  }
  return Me();
}

template <class Self>
Self TweenHandle<Self>::From() const noexcept {
  if (system_ && system_->Live(index_, generation_)) system_->MakeFrom(index_);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const noexcept {
  auto* h = system_ ? system_->Live(index_, generation_) : nullptr;
  if (h && !(h->flags & (TweenSystem::kStarted | TweenSystem::kChild)))
    h->delayLeft = seconds > 0 ? seconds : 0;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(bool realTime) const noexcept {
  if (auto* h = system_ ? system_->Live(index_, generation_) : nullptr) {
    if (realTime) h->flags |= TweenSystem::kRealTime;
    else h->flags &= ~TweenSystem::kRealTime;
  }
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetTarget(uint64_t key) const noexcept {
  if (system_) system_->SetKey(index_, generation_, TweenSystem::kTargetRole, key);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetOwner(uint64_t key) const noexcept {
  if (system_) system_->SetKey(index_, generation_, TweenSystem::kOwnerRole, key);
  return Me();
}

template <class Self>
template <class F>
Self TweenHandle<Self>::OnComplete(F&& callback) const {
  if (system_) system_->SetCallback(index_, generation_, SmallFn<void()>(std::forward<F>(callback)), true);
  return Me();
}

template <class Self>
template <class F>
Self TweenHandle<Self>::OnUpdate(F&& callback) const {
  if (system_) system_->SetCallback(index_, generation_, SmallFn<void()>(std::forward<F>(callback)), false);
  return Me();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
  if (system_) system_->KillOne(index_, generation_, complete);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
  if (system_ && system_->Live(index_, generation_)) system_->CompleteRecord(index_);
}

template <class F>
Sequence Sequence::AppendCallback(F&& callback) const {
  if (system_) system_->AddCallbackItem(index_, generation_, SmallFn<void()>(std::forward<F>(callback)), -1);
  return *this;
}

template <class F>
Sequence Sequence::InsertCallback(float time, F&& callback) const {
  if (system_)
    system_->AddCallbackItem(index_, generation_, SmallFn<void()>(std::forward<F>(callback)),
                             time > 0 ? time : 0);
  return *this;
}

// ---- creation templates -------------------------------------------------------------------------

template <class G, class S>
Tween TweenSystem::To(G&& getter, S&& setter, float end, float duration) {
  return MakeCallableFloat(SmallFn<float()>(std::forward<G>(getter)),
                           SmallFn<void(float)>(std::forward<S>(setter)), end, duration);
}

template <class G, class S>
Tween TweenSystem::ToInt(G&& getter, S&& setter, int end, float duration) {
  return MakeCallableFloat(
      SmallFn<float()>([g = std::forward<G>(getter)]() mutable { return static_cast<float>(g()); }),
      SmallFn<void(float)>([s = std::forward<S>(setter)](float v) mutable {
        s(static_cast<int>(std::lround(v)));
      }),
      static_cast<float>(end), duration);
}

template <class F>
Tween TweenSystem::Number(float from, float to, float duration, F&& onValue) {
  return MakeNumber(from, to, duration, SmallFn<void(float)>(std::forward<F>(onValue)));
}

template <class F>
Tween TweenSystem::Int(int from, int to, float duration, F&& onValue) {
  return MakeNumber(static_cast<float>(from), static_cast<float>(to), duration,
                    SmallFn<void(float)>([f = std::forward<F>(onValue)](float v) mutable {
                      f(static_cast<int>(std::lround(v)));
                    }));
}

template <class F>
Tween TweenSystem::DelayedCall(float seconds, F&& callback, bool realTime) {
  return MakeDelayedCall(seconds, SmallFn<void()>(std::forward<F>(callback)), realTime);
}

}  // namespace hs
