// key_table.h: a small hash table from 64-bit keys (object ids) to values, for per-frame lookups.
//
// Open addressing over a power-of-two array of slots, the values kept densely in insertion order.
// Clear() keeps every buffer, so a table refilled each frame with about as many keys allocates
// nothing once it has grown to the crowd's size. Removal is by EraseIf, which compacts the values
// and rebuilds the slots (for tables of tens of entries, once a frame).
//
// Standard library only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hs::render {

template <class V>
class KeyTable {
 public:
  void Clear() noexcept {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), kEmpty);
  }

  // The value under `key`, made with V{} when absent (`fresh` says which).
  V& Insert(uint64_t key, bool& fresh) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i] != kEmpty) {
      if (entries_[slots_[i]].first == key) {
        fresh = false;
        return entries_[slots_[i]].second;
      }
      i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back(key, V{});
    fresh = true;
    return entries_.back().second;
  }

  [[nodiscard]] const V* Find(uint64_t key) const noexcept {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key); slots_[i] != kEmpty; i = (i + 1) & (slots_.size() - 1))
      if (entries_[slots_[i]].first == key) return &entries_[slots_[i]].second;
    return nullptr;
  }

  // Removes every entry for which pred(key, value) holds, keeping the others' order.
  template <class Pred>
  void EraseIf(Pred&& pred) {
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (!pred(entries_[i].first, entries_[i].second)) {
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
      }
    if (out == entries_.size()) return;
    entries_.resize(out);
    Rehash();
  }

  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [key, value] : entries_) f(key, value);
  }

  [[nodiscard]] size_t size() const noexcept { return entries_.size(); }

 private:
  static constexpr uint32_t kEmpty = 0xffffffffu;

  [[nodiscard]] size_t Home(uint64_t key) const noexcept {
    // Fibonacci hashing spreads the slot-and-generation keys of neighbouring objects.
    return static_cast<size_t>((key * 0x9e3779b97f4a7c15ULL) >> 20) & (slots_.size() - 1);
  }
  void Grow() {
    slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, kEmpty);
    Rehash();
  }
  void Rehash() noexcept {
    std::fill(slots_.begin(), slots_.end(), kEmpty);
    for (size_t e = 0; e < entries_.size(); ++e) {
      size_t i = Home(entries_[e].first);
      while (slots_[i] != kEmpty) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = static_cast<uint32_t>(e);
    }
  }

  std::vector<uint32_t> slots_;
  std::vector<std::pair<uint64_t, V>> entries_;
};

}  // namespace hs::render
