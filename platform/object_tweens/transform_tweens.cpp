// transform_tweens.cpp: accessors over Transform and the Do* helpers built on them.
#include "platform/object_tweens/transform_tweens.h"

#include "platform/core/engine.h"

namespace hs {
namespace {

Transform& Of(void* t) noexcept { return *static_cast<Transform*>(t); }

Vec3 GetPosition(void* t) { return Of(t).position(); }
void SetPosition(void* t, Vec3 v) { Of(t).SetPosition(v); }
Vec3 GetLocalPosition(void* t) { return Of(t).localPosition(); }
void SetLocalPosition(void* t, Vec3 v) { Of(t).SetLocalPosition(v); }
Vec3 GetLocalScale(void* t) { return Of(t).localScale(); }
void SetLocalScale(void* t, Vec3 v) { Of(t).SetLocalScale(v); }
Quat GetRotation(void* t) { return Of(t).rotation(); }
void SetRotation(void* t, Quat q) { Of(t).SetRotation(q); }
Quat GetLocalRotation(void* t) { return Of(t).localRotation(); }
void SetLocalRotation(void* t, Quat q) { Of(t).SetLocalRotation(q); }
Vec3 GetEuler(void* t) { return Of(t).eulerAngles(); }
void SetEuler(void* t, Vec3 v) { Of(t).SetEulerAngles(v); }
Vec3 GetLocalEuler(void* t) { return Of(t).localEulerAngles(); }
void SetLocalEuler(void* t, Vec3 v) { Of(t).SetLocalEulerAngles(v); }

float& Component(Vec3& v, int axis) noexcept { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// One coordinate of the world (World) or local position; the other two stay as they are.
template <int Axis, bool World>
float GetAxis(void* t) {
  Vec3 p = World ? Of(t).position() : Of(t).localPosition();
  return Component(p, Axis);
}
template <int Axis, bool World>
void SetAxis(void* t, float v) {
  Vec3 p = World ? Of(t).position() : Of(t).localPosition();
  Component(p, Axis) = v;
  if (World) Of(t).SetPosition(p);
  else Of(t).SetLocalPosition(p);
}

template <int Axis, bool World>
FloatAccessor AxisOf(Transform& t) noexcept {
  return {&t, &GetAxis<Axis, World>, &SetAxis<Axis, World>};
}

// Target and owner: the transform's object.
Tween Bind(Tween tween, const Transform& t) noexcept { return tween.SetLink(t.objectId().Key()); }

TweenSystem& TweensOf(const Transform& t) noexcept { return t.gameObject().engine().tweens(); }

}  // namespace

Tween DoMove(TweenSystem& tweens, Transform& t, Vec3 end, float duration) {
  return Bind(tweens.To(Vec3Accessor{&t, &GetPosition, &SetPosition}, end, duration), t);
}
Tween DoLocalMove(TweenSystem& tweens, Transform& t, Vec3 end, float duration) {
  return Bind(tweens.To(Vec3Accessor{&t, &GetLocalPosition, &SetLocalPosition}, end, duration), t);
}
Tween DoMoveX(TweenSystem& tweens, Transform& t, float end, float duration) {
  return Bind(tweens.To(AxisOf<0, true>(t), end, duration), t);
}
Tween DoMoveY(TweenSystem& tweens, Transform& t, float end, float duration) {
  return Bind(tweens.To(AxisOf<1, true>(t), end, duration), t);
}
Tween DoMoveZ(TweenSystem& tweens, Transform& t, float end, float duration) {
  return Bind(tweens.To(AxisOf<2, true>(t), end, duration), t);
}
Tween DoLocalMoveX(TweenSystem& tweens, Transform& t, float end, float duration) {
  return Bind(tweens.To(AxisOf<0, false>(t), end, duration), t);
}
Tween DoLocalMoveY(TweenSystem& tweens, Transform& t, float end, float duration) {
  return Bind(tweens.To(AxisOf<1, false>(t), end, duration), t);
}
Tween DoLocalMoveZ(TweenSystem& tweens, Transform& t, float end, float duration) {
  return Bind(tweens.To(AxisOf<2, false>(t), end, duration), t);
}
Tween DoScale(TweenSystem& tweens, Transform& t, Vec3 end, float duration) {
  return Bind(tweens.To(Vec3Accessor{&t, &GetLocalScale, &SetLocalScale}, end, duration), t);
}
Tween DoScale(TweenSystem& tweens, Transform& t, float end, float duration) {
  return DoScale(tweens, t, Vec3{end, end, end}, duration);
}

Tween DoRotate(TweenSystem& tweens, Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  if (mode == RotateMode::FullTurn)
    return Bind(tweens.To(Vec3Accessor{&t, &GetEuler, &SetEuler}, endEuler, duration), t);
  return Bind(tweens.ToRotation(QuatAccessor{&t, &GetRotation, &SetRotation}, endEuler, duration), t);
}
Tween DoLocalRotate(TweenSystem& tweens, Transform& t, Vec3 endEuler, float duration,
                    RotateMode mode) {
  if (mode == RotateMode::FullTurn)
    return Bind(tweens.To(Vec3Accessor{&t, &GetLocalEuler, &SetLocalEuler}, endEuler, duration), t);
  return Bind(
      tweens.ToRotation(QuatAccessor{&t, &GetLocalRotation, &SetLocalRotation}, endEuler, duration),
      t);
}

Tween DoJump(TweenSystem& tweens, Transform& t, Vec3 end, float power, int numJumps, float duration) {
  return Bind(tweens.Jump(Vec3Accessor{&t, &GetPosition, &SetPosition}, end, power, numJumps, duration),
              t);
}
Tween DoLocalJump(TweenSystem& tweens, Transform& t, Vec3 end, float power, int numJumps,
                  float duration) {
  return Bind(tweens.Jump(Vec3Accessor{&t, &GetLocalPosition, &SetLocalPosition}, end, power, numJumps,
                          duration),
              t);
}

Tween DoMove(Transform& t, Vec3 end, float duration) { return DoMove(TweensOf(t), t, end, duration); }
Tween DoLocalMove(Transform& t, Vec3 end, float duration) {
  return DoLocalMove(TweensOf(t), t, end, duration);
}
Tween DoMoveX(Transform& t, float end, float duration) { return DoMoveX(TweensOf(t), t, end, duration); }
Tween DoMoveY(Transform& t, float end, float duration) { return DoMoveY(TweensOf(t), t, end, duration); }
Tween DoMoveZ(Transform& t, float end, float duration) { return DoMoveZ(TweensOf(t), t, end, duration); }
Tween DoLocalMoveX(Transform& t, float end, float duration) {
  return DoLocalMoveX(TweensOf(t), t, end, duration);
}
Tween DoLocalMoveY(Transform& t, float end, float duration) {
  return DoLocalMoveY(TweensOf(t), t, end, duration);
}
Tween DoLocalMoveZ(Transform& t, float end, float duration) {
  return DoLocalMoveZ(TweensOf(t), t, end, duration);
}
Tween DoScale(Transform& t, Vec3 end, float duration) { return DoScale(TweensOf(t), t, end, duration); }
Tween DoScale(Transform& t, float end, float duration) { return DoScale(TweensOf(t), t, end, duration); }
Tween DoRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  return DoRotate(TweensOf(t), t, endEuler, duration, mode);
}
Tween DoLocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  return DoLocalRotate(TweensOf(t), t, endEuler, duration, mode);
}
Tween DoJump(Transform& t, Vec3 end, float power, int numJumps, float duration) {
  return DoJump(TweensOf(t), t, end, power, numJumps, duration);
}
Tween DoLocalJump(Transform& t, Vec3 end, float power, int numJumps, float duration) {
  return DoLocalJump(TweensOf(t), t, end, power, numJumps, duration);
}

}  // namespace hs
