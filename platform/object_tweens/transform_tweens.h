// transform_tweens.h: tweens of a transform's position, axes, scale, rotation and jumps.
//
// Each helper makes a tween in the given TweenSystem (or, in the short form, in the engine that
// owns the transform) and registers it under the transform's object key as both its target and
// its owner: Kill/Complete of that key reach it, and destroying the object drops it before the
// transform's memory goes, so the tween may point at the transform directly. The tweens read their
// start values on their first update, like every tween of the library (see tween.h).
//
// Needs platform/core/object.h (Transform) and, for the short forms, the engine.
#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace hs {

enum class RotateMode : uint8_t {
  Fast,      // the shortest way to the end rotation
  FullTurn,  // through every Euler angle in between: 0 -> 360 about y spins once
};

Tween DoMove(TweenSystem& tweens, Transform& t, Vec3 end, float duration);
Tween DoLocalMove(TweenSystem& tweens, Transform& t, Vec3 end, float duration);
Tween DoMoveX(TweenSystem& tweens, Transform& t, float end, float duration);
Tween DoMoveY(TweenSystem& tweens, Transform& t, float end, float duration);
Tween DoMoveZ(TweenSystem& tweens, Transform& t, float end, float duration);
Tween DoLocalMoveX(TweenSystem& tweens, Transform& t, float end, float duration);
Tween DoLocalMoveY(TweenSystem& tweens, Transform& t, float end, float duration);
Tween DoLocalMoveZ(TweenSystem& tweens, Transform& t, float end, float duration);
// Local scale.
Tween DoScale(TweenSystem& tweens, Transform& t, Vec3 end, float duration);
Tween DoScale(TweenSystem& tweens, Transform& t, float end, float duration);
// To Euler angles in degrees (world or local).
Tween DoRotate(TweenSystem& tweens, Transform& t, Vec3 endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(TweenSystem& tweens, Transform& t, Vec3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
// To `end` in `numJumps` arcs of height `power` (world or local position).
Tween DoJump(TweenSystem& tweens, Transform& t, Vec3 end, float power, int numJumps, float duration);
Tween DoLocalJump(TweenSystem& tweens, Transform& t, Vec3 end, float power, int numJumps,
                  float duration);

// The same in the tween system of the engine that owns the transform.
Tween DoMove(Transform& t, Vec3 end, float duration);
Tween DoLocalMove(Transform& t, Vec3 end, float duration);
Tween DoMoveX(Transform& t, float end, float duration);
Tween DoMoveY(Transform& t, float end, float duration);
Tween DoMoveZ(Transform& t, float end, float duration);
Tween DoLocalMoveX(Transform& t, float end, float duration);
Tween DoLocalMoveY(Transform& t, float end, float duration);
Tween DoLocalMoveZ(Transform& t, float end, float duration);
Tween DoScale(Transform& t, Vec3 end, float duration);
Tween DoScale(Transform& t, float end, float duration);
Tween DoRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DoJump(Transform& t, Vec3 end, float power, int numJumps, float duration);
Tween DoLocalJump(Transform& t, Vec3 end, float power, int numJumps, float duration);

}  // namespace hs
