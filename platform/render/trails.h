// trails.h: the short trail each ball in flight leaves, as points kept from frame to frame.
//
// The scene pass hands every ball it draws to Note() once a frame, with its object's key; a ball
// not noted in a frame has gone, and its trail goes with it. Each trail keeps the ball's last
// kTrailPoints positions (one a frame, so a ball at rest folds its trail into itself); the particle
// pass draws them as fading soft discs.
//
// No GL.
#pragma once

#include <cstdint>

#include "platform/core/color.h"
#include "platform/math/math.h"
#include "platform/render/key_table.h"
#include "platform/render/render_constants.h"

namespace hs::render {

struct Trail {
  Vec3 points[kTrailPoints];
  int count = 0;
  Color color;
  float size = 0.3f;
  float glow = 0;
  int64_t seenFrame = 0;
};

class TrailSet {
 public:
  // A ball of `key` is at `position` in `frame`.
  void Note(uint64_t key, Vec3 position, Color color, float glow, float size, int64_t frame);
  // Drops the trails of balls not noted in `frame`.
  void Forget(int64_t frame);

  template <class F>
  void ForEach(F&& f) const {
    trails_.ForEach([&](uint64_t, const Trail& t) { f(t); });
  }

 private:
  KeyTable<Trail> trails_;
};

}  // namespace hs::render
