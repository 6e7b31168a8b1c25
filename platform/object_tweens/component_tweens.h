// component_tweens.h: tweens and delayed calls bound to a component's object.
//
// A tween's accessor or callback may point into a scene object; it is safe only while that object
// lives. These helpers make the object the tween's owner, so that destroying it ends the tween
// before its memory goes, and no caller has to remember to (the transform tweens do the same, see
// transform_tweens.h):
//   TweenMember<&Image::fillAmount, &Image::SetFillAmount>(image, 0, 2)
//       a float property of a component, with the component's object as owner and as target, so
//       Kill and Complete of that object's key reach it;
//   DelayedCall(component or object, seconds, callback)
//       a call that is dropped, never run, when that object goes first; chain .SetTarget(key) to
//       group it for Kill and Complete too;
//   OwnedSequence(component)
//       a sequence its object owns and targets.
// Each is made in the tween system of the engine that owns the component.
#pragma once

#include <utility>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace hs {

namespace component_tweens_detail {
template <auto Getter, auto Setter, class C>
[[nodiscard]] FloatAccessor MemberAccessor(C& component) noexcept {
  return {&component, [](void* o) -> float { return (static_cast<C*>(o)->*Getter)(); },
          [](void* o, float v) { (static_cast<C*>(o)->*Setter)(v); }};
}
}  // namespace component_tweens_detail

template <auto Getter, auto Setter, class C>
Tween TweenMember(C& component, float end, float duration) {
  const uint64_t key = component.objectId().Key();
  return component.engine()
      .tweens()
      .To(component_tweens_detail::MemberAccessor<Getter, Setter>(component), end, duration)
      .SetLink(key);
}

template <class F>
Tween DelayedCall(const GameObject& owner, float seconds, F&& callback, bool realTime = false) {
  return owner.engine().tweens().DelayedCall(seconds, std::forward<F>(callback), realTime).SetOwner(owner.id().Key());
}
template <class F>
Tween DelayedCall(const Component& owner, float seconds, F&& callback, bool realTime = false) {
  return DelayedCall(owner.gameObject(), seconds, std::forward<F>(callback), realTime);
}

inline Sequence OwnedSequence(const Component& owner) {
  return owner.engine().tweens().CreateSequence().SetLink(owner.objectId().Key());
}

}  // namespace hs
