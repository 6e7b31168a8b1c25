// trails.cpp: keeping each ball's last positions.
#include "platform/render/trails.h"

#include <algorithm>

namespace hs::render {

void TrailSet::Note(uint64_t key, Vec3 position, Color color, float glow, float size, int64_t frame) {
  bool fresh = false;
  Trail& t = trails_.Insert(key, fresh);
  // One point a frame, newest first: a ball at rest folds its trail into itself.
  for (int i = std::min(t.count, kTrailPoints - 1); i > 0; --i) t.points[i] = t.points[i - 1];
  t.points[0] = position;
  t.count = std::min(t.count + 1, kTrailPoints);
  t.color = color;
  t.glow = glow;
  t.size = size;
  t.seenFrame = frame;
}

void TrailSet::Forget(int64_t frame) {
  trails_.EraseIf([frame](uint64_t, const Trail& t) { return t.seenFrame != frame; });
}

}  // namespace hs::render
