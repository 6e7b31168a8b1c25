// component_list.h: a list of the live components of one kind, kept by the components themselves.
//
// A service that reads every component of a kind each frame (the renderer reading mesh parts,
// particle systems, floating numbers) keeps them in a ComponentList instead of searching the
// engine's whole component table. A component joins when it is enabled on an active object and
// leaves when it is disabled, deactivated or destroyed (its OnDisable), so the list never holds
// one that is gone, and it holds exactly the active and enabled ones.
//
// The component keeps its own slot number (a size_t it owns, kNotListed while out), so leaving is
// constant time. Leaving leaves a hole rather than moving others: a walk over the list that makes a
// component leave stays valid. Compact() closes the holes, keeping the order in which components
// joined; call it between walks, never inside one. Joining or compacting may allocate (the list
// grows); a steady frame in which nothing joins allocates nothing.
//
// Needs only the standard library.
#pragma once

#include <cstddef>
#include <vector>

namespace hs {

template <class T>
class ComponentList {
 public:
  static constexpr size_t kNotListed = static_cast<size_t>(-1);

  // Adds `component`, whose slot number lives in `slot`. Nothing happens when it is listed already.
  void Join(T& component, size_t& slot) {
    if (slot != kNotListed) return;
    slot = entries_.size();
    entries_.push_back({&component, &slot});
    ++count_;
  }

  // Removes `component` if it is listed here.
  void Leave(const T& component, size_t& slot) noexcept {
    if (slot >= entries_.size() || entries_[slot].component != &component) {
      slot = kNotListed;
      return;
    }
    entries_[slot] = {};
    slot = kNotListed;
    --count_;
    holes_ = true;
  }

  // Closes the holes that leaving made, keeping the join order.
  void Compact() noexcept {
    if (!holes_) return;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].component) continue;
      *entries_[i].slot = out;
      entries_[out++] = entries_[i];
    }
    entries_.resize(out);
    holes_ = false;
  }

  // Calls f(T&) for every listed component, in join order, holes skipped. The list's length is
  // read once: components joining during the walk are seen by the next one.
  template <class F>
  void ForEach(F&& f) const {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
      if (T* c = entries_[i].component) f(*c);
  }

  [[nodiscard]] size_t size() const noexcept { return count_; }
  [[nodiscard]] bool empty() const noexcept { return count_ == 0; }

 private:
  struct Entry {
    T* component = nullptr;
    size_t* slot = nullptr;
  };
  std::vector<Entry> entries_;
  size_t count_ = 0;
  bool holes_ = false;
};

}  // namespace hs
