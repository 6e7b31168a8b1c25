// The grid's cells list their items in an order the world's body contacts follow (Insert appends,
// Remove puts the last item in the removed one's place). Random inserts and removes of items
// spanning one to four cells, crowded into a few cells (so that cells outgrow their first room) and
// spread over many (so that the table grows), must leave every cell listing exactly what a plain
// list per cell with those two rules lists, in the same order.
#include "platform/physics/spatial_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace hs {
namespace {

TEST(SpatialGridTest, CellsListTheirItemsAsAListPerCellWould) {
  SpatialGrid grid(4);
  std::map<std::pair<int32_t, int32_t>, std::vector<uint32_t>> model;
  std::vector<CellRange> placed;  // per item; count 0 when not in the grid
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 20000; ++round) {
    const bool crowd = round < 6000;  // first a few crowded cells, then a wide field
    const auto item = static_cast<uint32_t>(pick(0, 399));
    if (placed.size() <= item) placed.resize(item + 1);
    CellRange& r = placed[item];
    if (r.count() > 0) {
      grid.Remove(item, r);
      for (int32_t cx = r.x0; cx <= r.x1; ++cx)
        for (int32_t cz = r.z0; cz <= r.z1; ++cz) {
          std::vector<uint32_t>& cell = model[{cx, cz}];
          for (uint32_t& v : cell)
            if (v == item) {
              v = cell.back();
              cell.pop_back();
              break;
            }
        }
      r = {};
      continue;
    }
    const int spread = crowd ? 2 : 60;
    r.x0 = pick(-spread, spread);
    r.z0 = pick(-spread, spread);
    r.x1 = r.x0 + pick(0, 1);
    r.z1 = r.z0 + pick(0, 1);
    grid.Insert(item, r);
    for (int32_t cx = r.x0; cx <= r.x1; ++cx)
      for (int32_t cz = r.z0; cz <= r.z1; ++cz) model[{cx, cz}].push_back(item);
    if (round % 97 == 0 || round == 19999) {
      for (const auto& [cell, items] : model) {
        const std::span<const uint32_t> got = grid.Find(cell.first, cell.second);
        ASSERT_EQ(std::vector<uint32_t>(got.begin(), got.end()), items)
            << "cell " << cell.first << "," << cell.second << " after " << round << " changes";
      }
    }
  }
  EXPECT_TRUE(grid.Find(1000, 1000).empty()) << "a cell nothing entered";
}

// A cell coordinate's span is exactly the floats that map to it: its ends do, the floats just
// outside do not (the world skips re-placing a shape whose bounds stay in the spans).
TEST(SpatialGridTest, ACoordinatesSpanIsExactlyTheFloatsOfThatCell) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const float size : {4.0f, 0.3f, 7.77f, 1e-3f}) {
    const SpatialGrid grid(size);
    for (const int32_t c : {-100000, -3, -1, 0, 1, 2, 17, 99999}) {
      const CoordSpan span = grid.SpanOf(c);
      ASSERT_LE(span.lo, span.hi) << size << " " << c;
      EXPECT_EQ(grid.CellCoord(span.lo), c) << size << " " << c;
      EXPECT_EQ(grid.CellCoord(span.hi), c) << size << " " << c;
      EXPECT_LT(grid.CellCoord(std::nextafter(span.lo, -kInf)), c) << size << " " << c;
      EXPECT_GT(grid.CellCoord(std::nextafter(span.hi, kInf)), c) << size << " " << c;
    }
  }
}

}  // namespace
}  // namespace hs
