/*
 * Runs timed step functions by polling. Start calls the first step at once and stores the routine
 * only if that step asks to wait; Step then adds frame time to each wait and resumes those that
 * are due. Stopping just clears an entry's live flag, since the entry may hold the very step being
 * called, and Sweep erases dead entries and merges pending ones once the outermost pass ends.
 * BeginFrame has to advance the frame number between passes, because a wait begun in the current
 * frame is skipped.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/object.h"

namespace hs {

RoutineId RoutineScheduler::Start(Component& owner, RoutineStep step) {
  if (!step) return {};
  const uint32_t serial = nextGeneration_++;
  // Generation 0 means a null id, so the counter skips it when it wraps round from 4294967295.
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  // The first step runs at once, from this local copy: nothing stored can move under it.
  const Wait first = step();
  if (first.kind == Wait::Kind::Done) return {};
  Entry e;
  e.step = std::move(step);
  e.owner = &owner;
  e.object = owner.objectId();
  e.generation = serial;
  e.wait = first;
  e.waitFrame = frame_;
  e.live = true;
  Store(std::move(e));
  return {0, serial};
}

void RoutineScheduler::Store(Entry e) {
  if (passDepth_ > 0)
    pending_.push_back(std::move(e));
  else
    entries_.push_back(std::move(e));
}

void RoutineScheduler::Stop(RoutineId id) noexcept {
  if (id.IsNull()) return;
  for (auto* list : {&entries_, &pending_})
    for (Entry& e : *list)
      if (e.generation == id.generation && e.live) {
        e.live = false;
        needsSweep_ = true;
      }
}

void RoutineScheduler::StopOwnedBy(const Component& owner) noexcept {
  for (auto* list : {&entries_, &pending_})
    for (Entry& e : *list)
      if (e.owner == &owner && e.live) {
        e.live = false;
        needsSweep_ = true;
      }
}

void RoutineScheduler::StopOwnedBy(ObjectId object) noexcept {
  for (auto* list : {&entries_, &pending_})
    for (Entry& e : *list)
      if (e.object == object && e.live) {
        e.live = false;
        needsSweep_ = true;
      }
}

void RoutineScheduler::StopAll() noexcept {
  for (auto* list : {&entries_, &pending_})
    for (Entry& e : *list) e.live = false;
  needsSweep_ = true;
  // Inside a pass the calling step still lives in entries_, so erasing is left to the end of the
  // outermost Step.
  if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const noexcept {
  if (id.IsNull()) return false;
  for (const auto* list : {&entries_, &pending_})
    for (const Entry& e : *list)
      if (e.generation == id.generation) return e.live;
  return false;
}

size_t RoutineScheduler::RunningCount() const noexcept {
  size_t n = 0;
  for (const auto* list : {&entries_, &pending_})
    for (const Entry& e : *list) n += e.live ? 1 : 0;
  return n;
}

void RoutineScheduler::Step(double scaledDt, double realDt) {
  ++passDepth_;
  // Index loop: entries_ does not grow during the pass (new routines go to pending_), so the step
  // being called never moves.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.live) continue;
    if (!IsAlive(e.object)) {
      e.live = false;
      needsSweep_ = true;
      continue;
    }
    // A one-second wait begun in frame 10 first gains time in frame 11, so at 1/60 s per frame it
    // ends in frame 70, after sixty additions.
    if (e.waitFrame >= frame_) continue;  // its wait began this frame
    bool due = false;
    switch (e.wait.kind) {
      case Wait::Kind::NextFrame: due = true; break;
      case Wait::Kind::Scaled: e.waited += scaledDt; due = e.waited + kTimeEpsilon >= e.wait.seconds; break;
      case Wait::Kind::Real: e.waited += realDt; due = e.waited + kTimeEpsilon >= e.wait.seconds; break;
      case Wait::Kind::Done: due = false; break;
    }
    if (!due) continue;
    const Wait next = e.step();
    Entry& again = entries_[i];  // the same element: entries_ has not grown
    if (!again.live) continue;   // stopped by its own step
    if (next.kind == Wait::Kind::Done) {
      again.live = false;
      needsSweep_ = true;
      continue;
    }
    again.wait = next;
    // Overshoot is not carried over: with frames of 0.04 s, a 0.1 s wait ends at 0.12 and the next
    // one starts again from zero.
    again.waited = 0;
    again.waitFrame = frame_;
  }
  --passDepth_;
  if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
  if (needsSweep_) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
    needsSweep_ = false;
  }
  // Runs after the erase, and drops routines that were stopped while still pending.
  for (Entry& e : pending_)
    if (e.live) entries_.push_back(std::move(e));
  pending_.clear();
}

}  // namespace hs
