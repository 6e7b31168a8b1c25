// tween_fixture.h: a tween system pumped with fixed steps, and values it can animate.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween.h"

namespace hs::test {

class TweenTest : public ::testing::Test {
 protected:
  // `n` frames of `dt` seconds, scaled and real alike.
  void Step(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) tweens.Update(dt, dt);
  }
  // A linear float tween of `x` (the usual subject of these tests).
  Tween MoveX(float end, float duration) {
    return tweens.To(FieldAccessor(x), end, duration).SetEase(Ease::Linear);
  }
  // A callback that appends `what` to the log.
  auto Log(std::string what) {
    return [this, what = std::move(what)] { log.push_back(what); };
  }

  TweenSystem tweens;
  float x = 0;
  float y = 0;
  std::vector<std::string> log;
};

}  // namespace hs::test
