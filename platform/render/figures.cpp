// figures.cpp: reading each figure's animation state into a pose.
#include "platform/render/figures.h"

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/render/render_constants.h"

namespace hs::render {

namespace {

// A state's clip names the motion ("Attack" plays "throw"); the state's own name when its clip
// says nothing more than idle.
Motion MotionOfState(const AnimatorState& state) {
  const Motion clip = MotionFromStateName(state.clipName);
  return clip != Motion::Idle && clip != Motion::None ? clip : MotionFromStateName(state.name);
}

void ReadAnimator(const Animator& animator, const std::vector<Motion>& motions, Figure& f) {
  const auto& controller = animator.controller();
  auto motionOf = [&](int state) {
    return state >= 0 && state < static_cast<int>(motions.size()) ? motions[static_cast<size_t>(state)] : Motion::None;
  };
  f.motion = motionOf(animator.currentState());
  f.time = animator.normalizedTime();
  f.weight = animator.blendWeight();
  if (animator.previousState() >= 0 && controller) {
    f.previous = motionOf(animator.previousState());
    const float len = controller->states()[static_cast<size_t>(animator.previousState())].length;
    f.previousTime = len > 0 ? animator.previousClipTime() / len : 1;
  } else {
    f.weight = 1;
  }
}

void ReadClipPlayer(const ClipPlayer& clips, Figure& f) {
  auto normalized = [&](std::string_view name, float time) {
    for (const LegacyClip& c : clips.clips())
      if (c.name == name) return c.length > 0 ? time / c.length : 1.0f;
    return 0.0f;
  };
  f.motion = MotionFromStateName(clips.currentClip());
  f.time = normalized(clips.currentClip(), clips.time());
  f.weight = clips.weight();
  f.previous = MotionFromStateName(clips.previousClip());
  f.previousTime = normalized(clips.previousClip(), clips.previousTime());
}

void PoseWholeFigure(const Component& source, Figure& f) {
  f.animated = f.motion != Motion::None;
  const Pose pose = f.weight < 1 ? Blend(FigurePose(f.previous, f.previousTime), FigurePose(f.motion, f.time), f.weight)
                                 : FigurePose(f.motion, f.time);
  const Mat4 rootWorld = source.transform().localToWorld();
  const Mat4 local = Mat4::TRS(pose.translate, Quat::Euler(pose.euler), {pose.scale, pose.scale, pose.scale});
  // About the figure's own origin: carried into its frame, posed, and carried back.
  f.adjust = rootWorld * local * Inverse(rootWorld);
}

}  // namespace

float Figure::HitFlash() const noexcept {
  if (motion != Motion::Hit || time >= kHitFlashDuration) return 0;
  return kHitFlashStrength * (1 - time / kHitFlashDuration);
}

Pose Figure::PartSwing(AnimRole role) const noexcept {
  return weight < 1 ? Blend(PartPose(previous, previousTime, role), PartPose(motion, time, role), weight)
                    : PartPose(motion, time, role);
}

void FigureTable::Build(const Engine& engine) {
  figures_.Clear();
  const AnimationSystem* animation = engine.GetSystem<AnimationSystem>();
  if (!animation) return;
  animation->ForEachMember([&](const AnimatedComponent& c) {
    const Animator* animator = ComponentAs<Animator>(&c);
    const ClipPlayer* clips = animator ? nullptr : ComponentAs<ClipPlayer>(&c);
    if (!animator && !clips) return;
    bool fresh = false;
    Figure& f = figures_.Insert(c.objectId().Key(), fresh);
    // An object with both reads its Animator, whichever registered first.
    if (!fresh && !animator) return;
    f = {};
    f.owner = c.objectId().Key();
    if (animator) ReadAnimator(*animator, MotionsOf(animator->controller()), f);
    else ReadClipPlayer(*clips, f);
    PoseWholeFigure(c, f);
  });
}

const std::vector<Motion>& FigureTable::MotionsOf(const AnimatorControllerRef& controller) {
  static const std::vector<Motion> kNone;
  if (!controller) return kNone;
  for (const StateMotions& m : stateMotions_)
    if (m.controller == controller) return m.motions;
  StateMotions& made = stateMotions_.emplace_back();
  made.controller = controller;
  for (const AnimatorState& state : controller->states()) made.motions.push_back(MotionOfState(state));
  return made.motions;
}

const Figure* FigureTable::Own(const GameObject& object) const noexcept {
  return figures_.size() == 0 ? nullptr : figures_.Find(object.id().Key());
}

const Figure* FigureTable::Find(const GameObject& object) const noexcept {
  if (figures_.size() == 0) return nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (const Figure* f = figures_.Find(t->gameObject().id().Key())) return f;
  return nullptr;
}

}  // namespace hs::render
