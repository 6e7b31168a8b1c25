// event.h: event lists, the game's way of telling many listeners that something happened.
//
// Subscribing appends; raising calls every callback in subscription order, synchronously. A callback
// subscribed while the list is being raised does not run in that raise. A callback whose owner object
// has been destroyed is skipped. Clear() assigns an empty list: a raise that is under way when the
// list is cleared stops at once, so no listener of the old list is called again.
//
// Raising never touches storage that a callback may replace: the raise holds its own reference to
// the list it started with, and a subscription made during a raise writes a copy.
//
// Subscribers whose owner is gone are dropped, not only skipped: a subscription first sweeps them
// out once the list has doubled since its last sweep, so a list that every enemy of a level joins
// holds the living ones and a few more, never every enemy that ever lived.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace hs {

template <class... Args>
class EventList {
 public:
  using Callback = std::function<void(Args...)>;

  // A callback that lives as long as the object `owner`.
  void Subscribe(ObjectId owner, Callback fn) { Append({owner, true, std::move(fn)}); }
  // `owner` is any component or object with an objectId().
  template <class Owner>
  void Subscribe(const Owner& owner, Callback fn) {
    Subscribe(owner.objectId(), std::move(fn));
  }
  // A callback with no owner: called until the list is cleared.
  void SubscribeUnowned(Callback fn) { Append({ObjectId{}, false, std::move(fn)}); }

  void Raise(Args... args) {
    const std::shared_ptr<const Subs> subs = subs_;  // keeps this raise's list alive
    if (!subs) return;
    const unsigned epoch = epoch_;
    const size_t n = subs->size();  // later subscriptions wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      const Sub& s = (*subs)[i];
      if (s.owned && !IsAlive(s.owner)) continue;
      s.fn(args...);
      if (epoch_ != epoch) return;  // cleared by a callback
    }
  }

  // Assigns an empty list (a scene reload or a restart ends every subscription).
  void Clear() {
    subs_.reset();
    ++epoch_;
  }

  // Subscriptions held, the dead ones not yet swept out included.
  [[nodiscard]] size_t size() const noexcept { return subs_ ? subs_->size() : 0; }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }

 private:
  struct Sub {
    ObjectId owner;
    bool owned;
    Callback fn;
  };
  using Subs = std::vector<Sub>;

  void Append(Sub sub) {
    if (!subs_) {
      subs_ = std::make_shared<Subs>();
    } else if (subs_.use_count() > 1) {
      subs_ = std::make_shared<Subs>(*subs_);  // a raise holds the old list: copy on write
    }
    Subs& list = *std::const_pointer_cast<Subs>(subs_);
    if (list.size() >= sweepAt_) {
      // Amortised: each sweep at least halves what is left to the next one.
      std::erase_if(list, [](const Sub& s) { return s.owned && !IsAlive(s.owner); });
      sweepAt_ = list.size() * 2 > kFirstSweep ? list.size() * 2 : kFirstSweep;
    }
    list.push_back(std::move(sub));
  }

  static constexpr size_t kFirstSweep = 16;
  std::shared_ptr<const Subs> subs_;
  size_t sweepAt_ = kFirstSweep;
  unsigned epoch_ = 0;
};

using Event = EventList<>;
using BoolEvent = EventList<bool>;

}  // namespace hs
