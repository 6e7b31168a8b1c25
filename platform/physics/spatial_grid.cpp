// spatial_grid.cpp: the hashed x/z grid of the physics broadphase.
#include "platform/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace hs {

namespace {
constexpr size_t kInitialCapacity = 1024;  // table slots; a lane of 30 x 120 units at 4 units fits
constexpr uint32_t kFirstBlock = 8;        // a cell's first room: enough for a crowd, seldom outgrown
}  // namespace

SpatialGrid::SpatialGrid(float cellSize) : cellSize_(4.0f), inverseCellSize_(0.25f) { Reset(cellSize); }

void SpatialGrid::Reset(float cellSize) {
  if (std::isfinite(cellSize) && cellSize > 0) {
    cellSize_ = cellSize;
    inverseCellSize_ = 1.0f / cellSize;
  }
  table_.assign(kInitialCapacity, Cell{});
  cellCount_ = 0;
  items_.clear();
  items_.reserve(kInitialCapacity / 2 * kFirstBlock);
  minX_ = minZ_ = 0;
  maxX_ = maxZ_ = -1;
}

size_t SpatialGrid::Home(uint64_t key) const noexcept {
  uint64_t h = key ^ (key >> 29);
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 32) & (table_.size() - 1);
}

size_t SpatialGrid::Probe(uint64_t key) const noexcept {
  const size_t mask = table_.size() - 1;
  size_t i = Home(key);
  while (table_[i].capacity != 0 && table_[i].key != key) i = (i + 1) & mask;
  return i;
}

void SpatialGrid::PrefetchSlots(const CellRange& range) const noexcept {
  for (int32_t cx = range.x0; cx <= range.x1; ++cx)
    for (int32_t cz = range.z0; cz <= range.z1; ++cz) __builtin_prefetch(&table_[Home(Key(cx, cz))]);
}

void SpatialGrid::PrefetchItems(const CellRange& range) const noexcept {
  for (int32_t cx = range.x0; cx <= range.x1; ++cx)
    for (int32_t cz = range.z0; cz <= range.z1; ++cz)
      if (const Cell& c = table_[Probe(Key(cx, cz))]; c.capacity != 0) __builtin_prefetch(items_.data() + c.begin);
}

std::span<const uint32_t> SpatialGrid::Find(int32_t cx, int32_t cz) const noexcept {
  const Cell& c = table_[Probe(Key(cx, cz))];
  if (c.capacity == 0) return {};
  return {items_.data() + c.begin, c.count};
}

void SpatialGrid::Grow() {
  std::vector<Cell> old = std::move(table_);
  table_.assign(old.size() * 2, Cell{});
  for (const Cell& c : old)
    if (c.capacity != 0) table_[Probe(c.key)] = c;
}

size_t SpatialGrid::CellAt(int32_t cx, int32_t cz) {
  const uint64_t key = Key(cx, cz);
  size_t i = Probe(key);
  if (table_[i].capacity != 0) return i;
  if ((cellCount_ + 1) * 2 > table_.size()) {  // keep the table at most half full
    Grow();
    i = Probe(key);
  }
  Cell& c = table_[i];
  c.key = key;
  c.begin = static_cast<uint32_t>(items_.size());
  c.count = 0;
  c.capacity = kFirstBlock;
  items_.resize(items_.size() + kFirstBlock);
  ++cellCount_;
  if (maxX_ < minX_) {
    minX_ = maxX_ = cx;
    minZ_ = maxZ_ = cz;
  } else {
    minX_ = std::min(minX_, cx);
    maxX_ = std::max(maxX_, cx);
    minZ_ = std::min(minZ_, cz);
    maxZ_ = std::max(maxZ_, cz);
  }
  return i;
}

void SpatialGrid::Insert(uint32_t item, const CellRange& range) {
  for (int32_t cx = range.x0; cx <= range.x1; ++cx)
    for (int32_t cz = range.z0; cz <= range.z1; ++cz) {
      Cell& c = table_[CellAt(cx, cz)];
      if (c.count == c.capacity) {
        // Outgrown: the items move to a block twice the size at the end (the old one stays unused).
        const auto begin = static_cast<uint32_t>(items_.size());
        items_.resize(items_.size() + size_t{c.capacity} * 2);
        std::copy_n(items_.begin() + c.begin, c.count, items_.begin() + begin);
        c.begin = begin;
        c.capacity *= 2;
      }
      items_[c.begin + c.count++] = item;
    }
}

void SpatialGrid::Remove(uint32_t item, const CellRange& range) noexcept {
  for (int32_t cx = range.x0; cx <= range.x1; ++cx)
    for (int32_t cz = range.z0; cz <= range.z1; ++cz) {
      Cell& c = table_[Probe(Key(cx, cz))];
      if (c.capacity == 0) continue;
      uint32_t* first = items_.data() + c.begin;
      uint32_t* last = first + c.count;
      uint32_t* it = std::find(first, last, item);
      if (it == last) continue;
      *it = *(last - 1);  // order inside a cell: the last item takes the removed one's place
      --c.count;
    }
}

namespace {
// The float just below a finite one (the library's nextafter, without its call).
float Below(float v) noexcept {
  if (v == 0) return -std::numeric_limits<float>::denorm_min();
  uint32_t bits;  // (memcpy, not std::bit_cast: the browser build's library has none)
  std::memcpy(&bits, &v, sizeof bits);
  bits = v > 0 ? bits - 1 : bits + 1;
  std::memcpy(&v, &bits, sizeof bits);
  return v;
}
float Above(float v) noexcept { return -Below(-v); }
}  // namespace

CoordSpan SpatialGrid::SpanOf(int32_t c) const noexcept {
  constexpr int kMaxSteps = 16;
  // The smallest float whose cell is k or more; NaN when it is not found near k's edge.
  auto firstAtLeast = [&](int32_t k) {
    float g = static_cast<float>(k) * cellSize_;
    for (int step = 0; std::isfinite(g) && CellCoord(g) >= k; ++step) {
      if (step == kMaxSteps) return std::numeric_limits<float>::quiet_NaN();
      g = Below(g);
    }
    for (int step = 0; std::isfinite(g) && CellCoord(g) < k; ++step) {
      if (step == kMaxSteps) return std::numeric_limits<float>::quiet_NaN();
      g = Above(g);
    }
    return std::isfinite(g) ? g : std::numeric_limits<float>::quiet_NaN();
  };
  const float lo = firstAtLeast(c), next = firstAtLeast(c + 1);
  if (std::isnan(lo) || std::isnan(next)) return {};
  return {lo, Below(next)};
}

bool SpatialGrid::ClipToCovered(Vec3 origin, Vec3 dir, float& t0, float& t1) const noexcept {
  if (maxX_ < minX_) return false;
  const float lo[2] = {static_cast<float>(minX_) * cellSize_, static_cast<float>(minZ_) * cellSize_};
  const float hi[2] = {static_cast<float>(maxX_ + 1) * cellSize_, static_cast<float>(maxZ_ + 1) * cellSize_};
  const float o[2] = {origin.x, origin.z}, d[2] = {dir.x, dir.z};
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - o[i]) / d[i], tb = (hi[i] - o[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  return t0 <= t1;
}

}  // namespace hs
