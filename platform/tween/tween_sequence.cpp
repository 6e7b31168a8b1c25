// tween_sequence.cpp: sequences, a timeline of tweens and callbacks driven by one record.
//
// A sequence keeps its items in a list sorted by start time. Each frame the playhead moves to the
// sequence's local time, and every item it has reached is brought to that time: a tween item is
// set to its own local time (reading its start value when first reached), a callback item fires
// when the playhead crosses it. A restart loop first rewinds the items to their start values; a
// yoyo pass walks the timeline backwards. The items' callables live in fixed blocks, like the
// tweens', so a callback may build new sequences while it runs.
#include "platform/tween/tween.h"

#include <algorithm>

namespace hs {

namespace {
enum ChildMode { kAppend, kJoin, kInsert };
}  // namespace

// ---- building -----------------------------------------------------------------------------------

Sequence Sequence::Append(Tween tween) const noexcept {
  if (system_) system_->AddChild(index_, generation_, tween, kAppend, 0);
  return *this;
}

Sequence Sequence::Join(Tween tween) const noexcept {
  if (system_) system_->AddChild(index_, generation_, tween, kJoin, 0);
  return *this;
}

Sequence Sequence::Insert(float time, Tween tween) const noexcept {
  if (system_) system_->AddChild(index_, generation_, tween, kInsert, time > 0 ? time : 0);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const noexcept {
  if (system_) system_->AddInterval(index_, generation_, seconds);
  return *this;
}

float Sequence::Duration() const noexcept {
  const auto* h = system_ ? system_->Live(index_, generation_) : nullptr;
  return h ? h->duration : 0.0f;
}

uint32_t TweenSystem::NewItem() {
  if (freeItems_.empty()) {
    const auto first = static_cast<uint32_t>(items_.size());
    items_.AddBlock();
    freeItems_.reserve(items_.size());  // so that sweeps returning items never allocate
    for (uint32_t k = first + Blocks<SeqItem>::kSize; k-- > first;) freeItems_.push_back(k);
  }
  const uint32_t k = freeItems_.back();
  freeItems_.pop_back();
  items_[k] = SeqItem{};
  return k;
}

// Links item k into the sequence's list after every item that starts no later than it does.
static void InsertSorted(uint32_t k, uint32_t& first, uint32_t& last, float start,
                         auto& items) noexcept {
  uint32_t after = last;
  while (after != kNoIndex && items[after].start > start) after = items[after].prev;
  const uint32_t before = after == kNoIndex ? first : items[after].next;
  items[k].prev = after;
  items[k].next = before;
  if (after != kNoIndex) items[after].next = k;
  else first = k;
  if (before != kNoIndex) items[before].prev = k;
  else last = k;
}

bool TweenSystem::AddChild(uint32_t s, uint32_t sGen, Tween child, int mode, float time) noexcept {
  Hot* sh = Live(s, sGen);
  if (!sh || sh->kind != Kind::Sequence || (sh->flags & kStarted) || child.system_ != this) return false;
  Hot* ch = Live(child.index_, child.generation_);
  if (!ch || ch->kind == Kind::Sequence || (ch->flags & (kChild | kStarted))) return false;
  const uint32_t c = child.index_;
  if (ch->loops < 0) ch->loops = 1;  // an endless tween would never let the sequence end
  const float span = ch->duration * static_cast<float>(ch->loops);
  const float lead = ch->delayLeft;
  ch->delayLeft = 0;
  ch->time = -1;  // nothing applied yet
  ch->flags |= kChild;
  Unlink(c, kTargetRole);

  Cold& sc = cold_[s];
  const float at = mode == kAppend ? sh->duration : (mode == kJoin ? sc.lastStart : time);
  if (mode == kAppend) sc.lastStart = at;
  const uint32_t k = NewItem();
  SeqItem& item = items_[k];
  item.child = c;
  item.start = at + lead;
  item.span = span;
  InsertSorted(k, sc.firstItem, sc.lastItem, item.start, items_);
  sh->duration = std::max(sh->duration, item.start + span);
  cold_[c].parent = s;
  dirty_ = true;  // the child leaves the active list at the next sweep
  return true;
}

void TweenSystem::AddCallbackItem(uint32_t s, uint32_t sGen, SmallFn<void()> callback, float time) {
  Hot* sh = Live(s, sGen);
  if (!sh || sh->kind != Kind::Sequence || (sh->flags & kStarted)) return;
  Cold& sc = cold_[s];
  const float at = time < 0 ? sh->duration : time;
  if (time < 0) sc.lastStart = at;
  const uint32_t k = NewItem();
  SeqItem& item = items_[k];
  item.isCallback = true;
  item.start = at;
  item.callback = std::move(callback);
  InsertSorted(k, sc.firstItem, sc.lastItem, at, items_);
  sh->duration = std::max(sh->duration, at);
}

void TweenSystem::AddInterval(uint32_t s, uint32_t sGen, float seconds) noexcept {
  Hot* sh = Live(s, sGen);
  if (!sh || sh->kind != Kind::Sequence || (sh->flags & kStarted)) return;
  cold_[s].lastStart = sh->duration;
  sh->duration += seconds > 0 ? seconds : 0;
}

// ---- playing ------------------------------------------------------------------------------------

void TweenSystem::AdvanceSequence(uint32_t s, float dt) {
  Hot& h = hot_[s];
  if (!ConsumeDelay(h, dt)) return;
  h.flags |= kStarted | kBusy;
  h.time += dt;
  bool finished = false;
  for (;;) {
    const bool forward = !(h.loopType == LoopType::Yoyo && (h.loopIndex & 1));
    if (h.time < h.duration - kFinishEpsilon) {
      Render(s, forward ? h.time : h.duration - h.time, forward);
      break;
    }
    Render(s, forward ? h.duration : 0, forward);  // the rest of this pass
    if (h.state != kLive) break;
    if (h.loops >= 0 && h.loopIndex + 1 >= h.loops) {
      finished = true;
      break;
    }
    h.loopIndex = h.loops < 0 ? (h.loopIndex + 1) & 1 : h.loopIndex + 1;
    h.time = h.time > h.duration ? h.time - h.duration : 0;
    if (h.loopType == LoopType::Restart) Rewind(s);
    if (h.duration <= kFinishEpsilon) break;  // a pass of no length: one per frame
  }
  if (h.state != kLive) return;
  h.flags &= ~kBusy;
  Notify(s);
  if (h.state != kLive) return;
  if (finished) {
    Finish(s);
  } else if (h.flags & kPendingComplete) {
    h.flags &= ~kPendingComplete;
    CompleteRecord(s);
  }
}

void TweenSystem::Render(uint32_t s, float t, bool forward) {
  const Cold& sc = cold_[s];
  for (uint32_t k = forward ? sc.firstItem : sc.lastItem; k != kNoIndex;) {
    SeqItem& item = items_[k];
    const bool reached = t >= item.start - kFinishEpsilon;
    if (item.isCallback) {
      if (reached != item.reached) {
        item.reached = reached;
        if (item.callback) item.callback();
      }
    } else if (reached || item.reached) {
      item.reached = reached;
      GotoChild(item.child, std::clamp(t - item.start, 0.0f, item.span), forward);
    }
    if (hot_[s].state != kLive) return;  // a callback ended the sequence
    k = forward ? item.next : item.prev;
  }
}

void TweenSystem::Rewind(uint32_t s) {
  // Back to the start values, last item first, without callbacks: the next pass replays them.
  for (uint32_t k = cold_[s].lastItem; k != kNoIndex; k = items_[k].prev) {
    SeqItem& item = items_[k];
    if (!item.reached) continue;
    item.reached = false;
    if (item.isCallback || hot_[item.child].state != kLive) continue;
    hot_[item.child].time = -1;
    Apply(item.child, 0);
  }
}

void TweenSystem::GotoChild(uint32_t c, float local, bool forward) {
  Hot& h = hot_[c];
  if (h.state != kLive || h.time == local) return;
  if (!(h.flags & kStarted)) Start(c);
  const float span = h.duration * static_cast<float>(h.loops);
  const bool wasAtEnd = h.time >= 0 && h.time >= span - kFinishEpsilon;
  const bool atEnd = local >= span - kFinishEpsilon;
  h.time = local;
  if (atEnd) {
    Apply(c, EndFraction(h));
  } else {
    auto loop = static_cast<int32_t>(h.duration > 0 ? local / h.duration : 0);
    if (loop >= h.loops) loop = h.loops - 1;
    Apply(c, FractionAt(h, loop, local - static_cast<float>(loop) * h.duration));
  }
  Notify(c);
  if (!forward || !atEnd || wasAtEnd || h.state != kLive || !(h.flags & kHasComplete)) return;
  h.flags |= kBusy;
  cold_[c].onComplete();
  h.flags &= ~kBusy;
}

void TweenSystem::CompleteSequence(uint32_t s) {
  Hot& h = hot_[s];
  h.flags |= kStarted | kBusy;
  bool forward = !(h.loopType == LoopType::Yoyo && (h.loopIndex & 1));
  Render(s, forward ? h.duration : 0, forward);
  const int32_t last = h.loops - 1;
  if (h.state == kLive && h.loopIndex < last) {
    // Every restart pass ends in the same state; a yoyo ends where its last pass's direction says.
    if (h.loopType == LoopType::Yoyo && ((last - h.loopIndex) & 1)) {
      forward = !(last & 1);
      Render(s, forward ? h.duration : 0, forward);
    }
    h.loopIndex = last;
  }
  h.flags &= ~kBusy;
  Notify(s);
}

}  // namespace hs
