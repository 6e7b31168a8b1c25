// key_index.h: a flat hash map from a non-zero 64-bit key to the ends of an intrusive list.
//
// The tween system groups its tweens by target and by owner key (an object's ObjectId::Key()).
// Each key maps to the first and last tween of a list threaded through the tween records, so that
// killing one object's tweens touches only those tweens. Open addressing with linear probing and
// backward-shift deletion: lookups and erases need no tombstones, and once the table has grown to
// the number of keys in use nothing allocates. Key 0 means "no key" and is never stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hs {

inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

class KeyIndex {
 public:
  struct List {
    uint32_t head = kNoIndex;
    uint32_t tail = kNoIndex;
  };

  // The list of `key`, or nullptr when the key has none.
  [[nodiscard]] const List* Find(uint64_t key) const noexcept;
  [[nodiscard]] List* Find(uint64_t key) noexcept {
    return const_cast<List*>(static_cast<const KeyIndex*>(this)->Find(key));
  }
  // The list of `key`, added empty if missing. Pointers from Find/Insert stay valid until the next
  // Insert of a new key or Erase.
  List& Insert(uint64_t key);
  void Erase(uint64_t key) noexcept;
  void Clear() noexcept;
  [[nodiscard]] size_t size() const noexcept { return count_; }

 private:
  struct Entry {
    uint64_t key = 0;
    List list;
  };
  [[nodiscard]] size_t Home(uint64_t key) const noexcept;
  void Grow();

  std::vector<Entry> table_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace hs
