// spatial_grid.cpp: the hashed x/z grid of the physics broadphase.
#include "platform/physics/spatial_grid.h"

#include <algorithm>
#include <utility>

namespace hs {

namespace {
constexpr size_t kInitialCapacity = 1024;  // table slots; a lane of 30 x 120 units at 4 units fits
}  // namespace

SpatialGrid::SpatialGrid(float cellSize) : cellSize_(4.0f), inverseCellSize_(0.25f) { Reset(cellSize); }

void SpatialGrid::Reset(float cellSize) {
  if (std::isfinite(cellSize) && cellSize > 0) {
    cellSize_ = cellSize;
    inverseCellSize_ = 1.0f / cellSize;
  }
  keys_.assign(kInitialCapacity, 0);
  slots_.assign(kInitialCapacity, kEmpty);
  cells_.clear();
  minX_ = minZ_ = 0;
  maxX_ = maxZ_ = -1;
}

size_t SpatialGrid::Probe(uint64_t key) const noexcept {
  uint64_t h = key ^ (key >> 29);
  h *= 0x9E3779B97F4A7C15ull;
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(h >> 32) & mask;
  while (slots_[i] != kEmpty && keys_[i] != key) i = (i + 1) & mask;
  return i;
}

const std::vector<uint32_t>* SpatialGrid::Find(int32_t cx, int32_t cz) const noexcept {
  const size_t i = Probe(Key(cx, cz));
  return slots_[i] == kEmpty ? nullptr : &cells_[slots_[i]];
}

void SpatialGrid::Grow() {
  std::vector<uint64_t> oldKeys = std::move(keys_);
  std::vector<uint32_t> oldSlots = std::move(slots_);
  keys_.assign(oldSlots.size() * 2, 0);
  slots_.assign(oldSlots.size() * 2, kEmpty);
  for (size_t i = 0; i < oldSlots.size(); ++i) {
    if (oldSlots[i] == kEmpty) continue;
    const size_t j = Probe(oldKeys[i]);
    keys_[j] = oldKeys[i];
    slots_[j] = oldSlots[i];
  }
}

std::vector<uint32_t>& SpatialGrid::CellAt(int32_t cx, int32_t cz) {
  const uint64_t key = Key(cx, cz);
  size_t i = Probe(key);
  if (slots_[i] != kEmpty) return cells_[slots_[i]];
  if ((cells_.size() + 1) * 2 > slots_.size()) {  // keep the table at most half full
    Grow();
    i = Probe(key);
  }
  keys_[i] = key;
  slots_[i] = static_cast<uint32_t>(cells_.size());
  cells_.emplace_back().reserve(8);  // room for a crowd, so a cell seldom grows during play
  if (maxX_ < minX_) {
    minX_ = maxX_ = cx;
    minZ_ = maxZ_ = cz;
  } else {
    minX_ = std::min(minX_, cx);
    maxX_ = std::max(maxX_, cx);
    minZ_ = std::min(minZ_, cz);
    maxZ_ = std::max(maxZ_, cz);
  }
  return cells_.back();
}

void SpatialGrid::Insert(uint32_t item, const CellRange& range) {
  for (int32_t cx = range.x0; cx <= range.x1; ++cx)
    for (int32_t cz = range.z0; cz <= range.z1; ++cz) CellAt(cx, cz).push_back(item);
}

void SpatialGrid::Remove(uint32_t item, const CellRange& range) noexcept {
  for (int32_t cx = range.x0; cx <= range.x1; ++cx)
    for (int32_t cz = range.z0; cz <= range.z1; ++cz) {
      const size_t i = Probe(Key(cx, cz));
      if (slots_[i] == kEmpty) continue;
      std::vector<uint32_t>& cell = cells_[slots_[i]];
      auto it = std::find(cell.begin(), cell.end(), item);
      if (it == cell.end()) continue;
      *it = cell.back();  // order inside a cell carries no meaning
      cell.pop_back();
    }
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
