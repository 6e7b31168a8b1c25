// update_list.h: the components one pass of the frame calls, in creation order.
//
// The engine keeps one list for the Update pass and one for LateUpdate. A list holds exactly the
// components that pass calls: started, active and enabled, and with the hook. The engine adds a
// component when it becomes all of that and removes it when it stops being so; a frame then costs
// the members, not every component of the scene.
//
// A pass calls the members in creation order (`order` is the component's creation serial), exactly
// as a walk over every component that tests each one at its turn would:
//   - a component that joins during the pass is called in it if it comes after the one being called,
//     and from the next pass on otherwise;
//   - a component that leaves during the pass is not called from that moment.
// Nothing moves while a pass runs: a leave leaves a hole, a join waits in a side list; both are
// settled when the pass ends (or before the next one), so the storage is never changed under the
// pass that walks it. Settling allocates only when the list outgrows its storage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace hs {

class Component;

class UpdateList {
 public:
  void Add(Component* c, uint64_t order) {
    const Entry e{order, c};
    if (running_ && order > cursor_) {
      // Comes later in this pass: called in it, in order among the other late joins.
      joining_.insert(std::upper_bound(joining_.begin(), joining_.end(), e, ByOrder), e);
      return;
    }
    if (!running_ && later_.empty() && (entries_.empty() || order > entries_.back().order)) {
      entries_.push_back(e);  // the usual case: a component made after every member
      return;
    }
    later_.push_back(e);
  }

  void Remove(Component* c, uint64_t order) {
    if (Punch(entries_, c, order) || Punch(joining_, c, order)) return;
    std::erase_if(later_, [c](const Entry& e) { return e.c == c; });
  }

  template <class Call>
  void Run(Call&& call) {
    Settle();
    running_ = true;
    size_t i = 0, j = 0;
    constexpr size_t kAhead = 4;  // the component a few members on is fetched while this one runs
    for (;;) {
      if (i + kAhead < entries_.size()) __builtin_prefetch(entries_[i + kAhead].c);
      while (i < entries_.size() && !entries_[i].c) ++i;
      while (j < joining_.size() && !joining_[j].c) ++j;
      const bool fromJoins = j < joining_.size() && (i >= entries_.size() || joining_[j].order < entries_[i].order);
      if (!fromJoins && i >= entries_.size()) break;
      const Entry e = fromJoins ? joining_[j++] : entries_[i++];
      cursor_ = e.order;
      call(*e.c);
    }
    running_ = false;
    cursor_ = 0;
    Settle();
  }

  // Closes the holes and takes in the components that joined out of order.
  void Settle() {
    if (holes_ == 0 && joining_.empty() && later_.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.c == nullptr; });
    for (const Entry& e : joining_)
      if (e.c) later_.push_back(e);
    joining_.clear();
    if (!later_.empty()) {
      // A merge into storage kept from settle to settle (std::inplace_merge would take a buffer).
      std::sort(later_.begin(), later_.end(), ByOrder);
      merged_.clear();
      std::merge(entries_.begin(), entries_.end(), later_.begin(), later_.end(), std::back_inserter(merged_), ByOrder);
      entries_.swap(merged_);
      later_.clear();
    }
    holes_ = 0;
  }

  [[nodiscard]] size_t size() const noexcept {
    size_t n = later_.size();
    for (const Entry& e : entries_) n += e.c ? 1 : 0;
    for (const Entry& e : joining_) n += e.c ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t order;
    Component* c;
  };
  static bool ByOrder(const Entry& a, const Entry& b) noexcept { return a.order < b.order; }

  // Leaves a hole where `c` stands in the sorted `list`; false when it is not there.
  bool Punch(std::vector<Entry>& list, Component* c, uint64_t order) noexcept {
    auto it = std::lower_bound(list.begin(), list.end(), Entry{order, nullptr}, ByOrder);
    if (it == list.end() || it->order != order || it->c != c) return false;
    it->c = nullptr;
    ++holes_;
    return true;
  }

  std::vector<Entry> entries_;  // sorted by order; null where a member left
  std::vector<Entry> joining_;  // joined during the pass after the cursor: sorted, called in this pass
  std::vector<Entry> later_;    // joined out of order: merged when the list is settled
  std::vector<Entry> merged_;   // the merge's output, swapped in
  uint64_t cursor_ = 0;         // the order of the member being called
  size_t holes_ = 0;
  bool running_ = false;
};

}  // namespace hs
