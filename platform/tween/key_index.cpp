// key_index.cpp: the open-addressing table behind KeyIndex.
#include "platform/tween/key_index.h"

#include <utility>

namespace hs {

size_t KeyIndex::Home(uint64_t key) const noexcept {
  // Object keys put the generation in the high bits and the slot in the low bits; mix both so
  // that neighbouring slots spread over the table.
  key ^= key >> 33;
  key *= 0xff51afd7ed558ccdull;
  key ^= key >> 33;
  return static_cast<size_t>(key) & mask_;
}

const KeyIndex::List* KeyIndex::Find(uint64_t key) const noexcept {
  if (count_ == 0 || key == 0) return nullptr;
  for (size_t i = Home(key);; i = (i + 1) & mask_) {
    const Entry& e = table_[i];
    if (e.key == key) return &e.list;
    if (e.key == 0) return nullptr;
  }
}

KeyIndex::List& KeyIndex::Insert(uint64_t key) {
  if ((count_ + 1) * 2 > table_.size()) Grow();
  size_t i = Home(key);
  while (table_[i].key != 0 && table_[i].key != key) i = (i + 1) & mask_;
  Entry& e = table_[i];
  if (e.key == 0) {
    e.key = key;
    e.list = List{};
    ++count_;
  }
  return e.list;
}

void KeyIndex::Erase(uint64_t key) noexcept {
  if (count_ == 0 || key == 0) return;
  size_t i = Home(key);
  while (table_[i].key != key) {
    if (table_[i].key == 0) return;
    i = (i + 1) & mask_;
  }
  // Shift back every later entry of the probe run that may sit in the freed slot, so that no
  // lookup stops early at the hole.
  for (size_t j = (i + 1) & mask_; table_[j].key != 0; j = (j + 1) & mask_) {
    const size_t home = Home(table_[j].key);
    const bool homeInGap = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (homeInGap) continue;
    table_[i] = table_[j];
    i = j;
  }
  table_[i] = Entry{};
  --count_;
}

void KeyIndex::Clear() noexcept {
  for (Entry& e : table_) e = Entry{};
  count_ = 0;
}

void KeyIndex::Grow() {
  std::vector<Entry> old = std::move(table_);
  const size_t size = old.empty() ? 64 : old.size() * 2;
  table_.assign(size, Entry{});
  mask_ = size - 1;
  count_ = 0;
  for (const Entry& e : old)
    if (e.key != 0) Insert(e.key) = e.list;
}

}  // namespace hs
