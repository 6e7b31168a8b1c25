// pose.h: procedural animation of the parts of a figure, from its animation state.
//
// The game's figures are made of MeshRenderer parts with animation roles (body, head, arms, legs,
// weapon). The renderer reads the state its Animator (or ClipPlayer) is in and poses the parts
// here, so that walking, striking, throwing, being hit, dying and growing in read at a glance:
//   - the whole figure (every part, about the object's origin at its feet) bobs while walking,
//     recoils when hit, topples and sinks when dying and scales up when growing in;
//   - limbs swing about their own joints (the top of an arm or leg, the bottom of a head).
// State and clip names are the designers': they are matched by the words in them ("walk_slow",
// "shamble", "punch", "throw", "hoop_slam", "Stagger", "die", "Grow"), so a new state named in the
// same words animates with no renderer change. The clip's name is read first (a ranged enemy's
// "Attack" state plays "throw"), the state's when the clip's says nothing. A cross-fade blends the
// two poses by the animator's weight.
//
// Pure functions of their inputs; no GL.
#pragma once

#include <string_view>

#include "platform/math/math.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::render {

enum class Motion : uint8_t { None, Idle, Walk, Strike, Throw, Hit, Die, GrowIn };

[[nodiscard]] Motion MotionFromStateName(std::string_view state) noexcept;
// Non-looping motions play once and hold their end (a fall stays fallen); the others repeat.
[[nodiscard]] bool MotionLoops(Motion m) noexcept;

// A turn and a shift about a pivot, plus a uniform scale.
struct Pose {
  Vec3 euler{};      // degrees
  Vec3 translate{};  // local units
  float scale = 1;
};

// The whole figure's pose, about its origin. `t` is the state's normalised time (clip lengths
// played; 2.5 is halfway through the third loop).
[[nodiscard]] Pose FigurePose(Motion m, float t) noexcept;
// One part's swing about its joint.
[[nodiscard]] Pose PartPose(Motion m, float t, AnimRole role) noexcept;
// Where a part's joint is, in its object's space: the top of a limb, the bottom of a head, the
// part's centre otherwise.
[[nodiscard]] Vec3 JointOf(AnimRole role, Vec3 offset, Vec3 size) noexcept;

[[nodiscard]] Pose Blend(const Pose& from, const Pose& to, float weight) noexcept;

}  // namespace hs::render
