// figures.h: the animation state of every figure, read once a frame for the scene pass.
//
// A figure is an object with an Animator or a ClipPlayer; its mesh parts are on it or on its
// descendants. Build() walks the animation system's registered components and keeps, per figure,
// the motion, time and cross-fade weight the pose functions need, and the whole figure's pose
// (walk bob, hit recoil, fall) as a world-space matrix. A part finds its figure by walking up from
// its own object to the nearest one that has a figure: no component searches per part, and a
// part moved under another object (a ball picked up) follows its new figure at once.
//
// Needs the animation module and pose.h; no GL.
#pragma once

#include <cstdint>

#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/render/key_table.h"
#include "platform/render/pose.h"

namespace hs::render {

struct Figure {
  Motion motion = Motion::None, previous = Motion::None;
  float time = 0, previousTime = 0, weight = 1;
  Mat4 adjust;  // the whole figure's pose, in world space
  uint64_t owner = 0;  // the key of the object the figure is of (its Animator's or ClipPlayer's)
  bool animated = false;

  // How bright the figure flashes from a hit it has just taken (0 when none).
  [[nodiscard]] float HitFlash() const noexcept;
  // The part's swing about its joint, blended over the cross-fade.
  [[nodiscard]] Pose PartSwing(AnimRole role) const noexcept;
};

class FigureTable {
 public:
  // Reads every enabled animated component of the engine. Allocates only while the table grows.
  void Build(const Engine& engine);
  // The figure the object belongs to (its own or its nearest ancestor's), or null.
  [[nodiscard]] const Figure* Find(const GameObject& object) const noexcept;
  // The object's own figure (none of an ancestor's), or null.
  [[nodiscard]] const Figure* Own(const GameObject& object) const noexcept;

 private:
  // The motion each state of a controller shows, read from the state's names once: the controller
  // is kept with it (a game has a handful), so that one made later at the same address is not
  // taken for it.
  struct StateMotions {
    AnimatorControllerRef controller;
    std::vector<Motion> motions;
  };
  [[nodiscard]] const std::vector<Motion>& MotionsOf(const AnimatorControllerRef& controller);

  KeyTable<Figure> figures_;
  std::vector<StateMotions> stateMotions_;
};

}  // namespace hs::render
