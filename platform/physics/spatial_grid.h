// spatial_grid.h: the broadphase of the physics world, a hashed grid of square cells over x/z.
//
// The playfield is a long flat lane, so cells are columns over the ground plane: height does not
// split them. Each item (a collider's slot in the world) is listed in every cell its bounds touch.
// Cells live in a hash table keyed by their integer coordinates, so the world has no fixed extent;
// a cell is made the first time something enters it and kept (empty) afterwards, which makes an
// enemy walking from cell to cell cost no allocation once the lane has been covered.
//
// Memory: a table slot holds its cell's key and where the cell's items lie in one shared buffer,
// so reaching a cell's items is two loads from memory (the slot, the items), which is what a crowd
// of thousands, whose cells are far apart in memory, pays for. A cell that outgrows its block
// moves to a block twice the size at the buffer's end.
//
// Order: Insert appends an item to each cell; Remove puts the cell's last item in its place. The
// world's body contacts are worked through in the order a cell lists its items, so this order is
// part of what the grid gives.
//
// The world keeps shapes whose bounds cover more than kMaxCellsPerItem cells (a ground slab, a
// whole-lane wall) out of the grid, in a short list that every query scans.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/physics/shapes.h"

namespace hs {

// The floats v whose cell coordinate is one number: lo <= v <= hi (empty when lo > hi).
struct CoordSpan {
  float lo = 1, hi = 0;
  [[nodiscard]] constexpr bool Holds(float v) const noexcept { return v >= lo && v <= hi; }
};

// The cells an item covers: x0..x1 by z0..z1, inclusive.
struct CellRange {
  int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  [[nodiscard]] int64_t count() const noexcept {
    return x1 < x0 || z1 < z0 ? 0 : int64_t{x1 - x0 + 1} * int64_t{z1 - z0 + 1};
  }
  constexpr bool operator==(const CellRange&) const = default;
};

class SpatialGrid {
 public:
  static constexpr int64_t kMaxCellsPerItem = 64;
  // Cell coordinates are clamped to this magnitude, so that far-away or non-finite bounds still map
  // to a valid range (a huge one, which the world then keeps out of the grid).
  static constexpr int32_t kCoordLimit = 1 << 24;

  explicit SpatialGrid(float cellSize = 4.0f);

  [[nodiscard]] float cellSize() const noexcept { return cellSize_; }
  // Empties every cell and changes the cell size (a non-positive or non-finite size keeps the old).
  void Reset(float cellSize);

  [[nodiscard]] int32_t CellCoord(float v) const noexcept {
    // floor(v / cell) by a conversion toward zero, one lower for a negative fraction: the limits
    // are whole numbers, so testing the unrounded value against them decides as the floor would.
    const float f = v * inverseCellSize_;
    constexpr auto kLimit = static_cast<float>(kCoordLimit);
    if (!(f > -kLimit)) return -kCoordLimit;  // also NaN
    if (f >= kLimit) return kCoordLimit;
    const auto toward = static_cast<int32_t>(f);
    return static_cast<float>(toward) > f ? toward - 1 : toward;
  }
  [[nodiscard]] CellRange RangeOf(const Aabb& box) const noexcept {
    return {CellCoord(box.min.x), CellCoord(box.min.z), CellCoord(box.max.x), CellCoord(box.max.z)};
  }
  // Every float whose CellCoord is c (c inside the limits): CellCoord never decreases as its
  // argument grows, so they are one run, found from c's edge a float at a time. A box whose four
  // coordinates stay in the spans of its range's has the same range: four compares instead of
  // four conversions. Empty when the edge is not found within a few floats (a huge cell size).
  [[nodiscard]] CoordSpan SpanOf(int32_t c) const noexcept;

  void Insert(uint32_t item, const CellRange& range);
  void Remove(uint32_t item, const CellRange& range) noexcept;
  // Start loading the table slots of the range's cells, then (once those are in) their items, so
  // that a batch of moves waits for memory once instead of once per cell. No effect otherwise.
  void PrefetchSlots(const CellRange& range) const noexcept;
  void PrefetchItems(const CellRange& range) const noexcept;
  // The items of one cell, valid until the next Insert; empty for a cell nothing has entered yet.
  [[nodiscard]] std::span<const uint32_t> Find(int32_t cx, int32_t cz) const noexcept;

  // Calls visit(items, tEnter) for every existing cell that the ray origin + t * dir crosses for
  // t in [0, maxT], in order along the ray; tEnter is where the ray enters the cell. Stops when
  // visit returns false. maxT may be infinite: the walk ends at the edge of the covered cells.
  template <class Visit>
  void VisitRay(Vec3 origin, Vec3 dir, float maxT, Visit&& visit) const;

 private:
  // A slot of the table: a cell's key and its block of items_. capacity 0: an empty slot.
  struct Cell {
    uint64_t key = 0;
    uint32_t begin = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
  };

  [[nodiscard]] static uint64_t Key(int32_t cx, int32_t cz) noexcept {
    return (uint64_t{static_cast<uint32_t>(cx)} << 32) | static_cast<uint32_t>(cz);
  }
  [[nodiscard]] size_t Home(uint64_t key) const noexcept;
  [[nodiscard]] size_t Probe(uint64_t key) const noexcept;
  // The table slot of the cell, made (with an empty block) if nothing has entered it yet.
  size_t CellAt(int32_t cx, int32_t cz);
  void Grow();
  [[nodiscard]] bool ClipToCovered(Vec3 origin, Vec3 dir, float& t0, float& t1) const noexcept;

  float cellSize_;
  float inverseCellSize_;
  std::vector<Cell> table_;      // open addressing with linear probing, at most half full
  size_t cellCount_ = 0;
  std::vector<uint32_t> items_;  // every cell's block
  // The rectangle of cells that exist, for clipping rays.
  int32_t minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;
};

// ---- template -----------------------------------------------------------------------------------

template <class Visit>
void SpatialGrid::VisitRay(Vec3 origin, Vec3 dir, float maxT, Visit&& visit) const {
  float t = 0, tEnd = maxT;
  if (!ClipToCovered(origin, dir, t, tEnd)) return;
  int32_t cx = CellCoord(origin.x + dir.x * t), cz = CellCoord(origin.z + dir.z * t);
  cx = cx < minX_ ? minX_ : (cx > maxX_ ? maxX_ : cx);
  cz = cz < minZ_ ? minZ_ : (cz > maxZ_ ? maxZ_ : cz);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const int32_t stepX = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0);
  const int32_t stepZ = dir.z > 0 ? 1 : (dir.z < 0 ? -1 : 0);
  // Distances along the ray to the next cell boundary on each axis, and between boundaries.
  const float deltaX = stepX != 0 ? cellSize_ / std::fabs(dir.x) : kInf;
  const float deltaZ = stepZ != 0 ? cellSize_ / std::fabs(dir.z) : kInf;
  float nextX = stepX != 0 ? (static_cast<float>(cx + (stepX > 0)) * cellSize_ - origin.x) / dir.x : kInf;
  float nextZ = stepZ != 0 ? (static_cast<float>(cz + (stepZ > 0)) * cellSize_ - origin.z) / dir.z : kInf;
  for (;;) {
    if (const std::span<const uint32_t> items = Find(cx, cz); !items.empty())
      if (!visit(items, t)) return;
    if (nextX == kInf && nextZ == kInf) return;  // a vertical ray stays in its one cell
    if (nextX < nextZ) {
      t = nextX;
      cx += stepX;
      nextX += deltaX;
    } else {
      t = nextZ;
      cz += stepZ;
      nextZ += deltaZ;
    }
    if (!(t <= tEnd) || cx < minX_ || cx > maxX_ || cz < minZ_ || cz > maxZ_) return;
  }
}

}  // namespace hs
