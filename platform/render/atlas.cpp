#include "platform/render/atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hs::render {

Atlas::Atlas(int width, int height, int rowsAtFirst) : width_(width), height_(height) {
  MakeRows(rowsAtFirst > 0 ? std::min(rowsAtFirst, height) : height);
}

void Atlas::MakeRows(int rows) {
  if (rows <= rows_) return;
  auto more = std::make_unique<uint8_t[]>(RowBytes(rows));
  if (rows_ > 0) std::memcpy(more.get(), pixels_.get(), RowBytes(rows_));
  pixels_ = std::move(more);
  rows_ = rows;
}

std::optional<AtlasRegion> Atlas::Allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w + 2 > width_) return std::nullopt;
  if (shelfX_ + w + 1 > width_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > height_) return std::nullopt;
  AtlasRegion r;
  r.x = shelfX_;
  r.y = shelfY_;
  r.w = w;
  r.h = h;
  r.u0 = static_cast<float>(r.x) / width_;
  r.v0 = static_cast<float>(r.y) / height_;
  r.u1 = static_cast<float>(r.x + w) / width_;
  r.v1 = static_cast<float>(r.y + h) / height_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  // Rows by doubling, so that a growing atlas copies its pixels a few times at most.
  if (usedHeight() > rows_) MakeRows(std::min(height_, std::max(usedHeight(), rows_ * 2)));
  return r;
}

void Atlas::MarkDirty(const AtlasRegion& r) noexcept {
  const int first = std::max(r.y - 1, 0), last = std::min(r.y + r.h + 1, height_);
  if (dirty_.first >= dirty_.last) dirty_ = {first, last};
  else dirty_ = {std::min(dirty_.first, first), std::max(dirty_.last, last)};
}

Atlas::Rows Atlas::TakeDirtyRows() noexcept { return std::exchange(dirty_, Rows{}); }

}  // namespace hs::render
