// atlas.h: the CPU side of the renderer's one texture: an RGBA image with a shelf packer.
//
// Glyphs and the painted sprites share the atlas so that the whole HUD draws from one texture in
// one draw call. Regions are packed left to right on shelves with a pixel of clear gutter around
// each, so linear filtering never bleeds a neighbour in. What is written into it is marked dirty,
// so that the renderer uploads only the rows that changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace hs::render {

struct AtlasRegion {
  int x = 0, y = 0, w = 0, h = 0;
  // Texture coordinates of the region's corners.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Atlas {
 public:
  // `rowsAtFirst` rows are made at once, more as regions need them (up to `height`): memory
  // the atlas never uses is never touched. 0 makes them all.
  Atlas(int width, int height, int rowsAtFirst = 0);

  // A free region of w x h pixels, or nullopt when the atlas is full.
  [[nodiscard]] std::optional<AtlasRegion> Allocate(int w, int h);

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] uint8_t* Pixel(int x, int y) noexcept { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  // The rows made so far; those below them are clear.
  [[nodiscard]] std::span<const uint8_t> pixels() const noexcept { return {pixels_.get(), RowBytes(rows_)}; }
  // Rows below this one hold nothing yet.
  [[nodiscard]] int usedHeight() const noexcept { return std::min(height_, shelfY_ + shelfHeight_ + 1); }

  // The texture copy of the atlas is brought up to date row by row: what was written since the
  // last TakeDirtyRows is in rows [first, last).
  void MarkDirty(const AtlasRegion& r) noexcept;
  struct Rows {
    int first = 0, last = 0;
  };
  [[nodiscard]] Rows TakeDirtyRows() noexcept;

 private:
  [[nodiscard]] size_t RowBytes(int rows) const noexcept { return static_cast<size_t>(width_) * static_cast<size_t>(rows) * 4; }
  void MakeRows(int rows);

  int width_, height_;
  int rows_ = 0;  // rows of pixels_
  // A plain array, not a vector: made zeroed in one pass. A vector's zero-filling constructor
  // writes byte by byte where the browser build does not inline it (some 15 ms of its start-up for 4 MB).
  std::unique_ptr<uint8_t[]> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  Rows dirty_;
};

}  // namespace hs::render
