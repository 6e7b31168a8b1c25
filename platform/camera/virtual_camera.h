// virtual_camera.h: a framing of the scene that the main camera can take on.
//
// A virtual camera is a pose the designer places (its object's transform) plus a field of view. It
// is live while its object is active and its component enabled; among the live ones the camera
// brain (camera_brain.h) gives the main camera the pose of the one with the highest priority, and of
// equal priorities the one activated last. Switching a level's camera on is therefore activating
// its object.
//
// A framing made for a portrait screen can keep its width on taller ones: with `fitAspect` set (a
// width over height, 9/16 for instance), a screen narrower than that gets a wider vertical field of
// view, so that the horizontal extent seen at fitAspect is kept and the sides of the view stay on
// screen; wider screens keep the designed field of view. The extra height is shared above and below.
//
// Optionally it follows a transform (standing at the target's position plus `followOffset`, in world
// axes) and looks at a transform (turning its forward axis towards the target, with world up); each
// target counts only while its object is alive.
#pragma once

#include <cstdint>

#include "platform/camera/camera.h"
#include "platform/core/object.h"

namespace hs {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60;  // vertical, degrees
  float fitAspect = 0;     // width over height whose horizontal extent is kept on narrower screens; 0: off
  Ref<Transform> follow;
  Vec3 followOffset{};
  Ref<Transform> lookAt;

  // The pose this camera asks for now, with the designed field of view.
  [[nodiscard]] CameraPose State() const noexcept;
  // The same on a screen of this aspect (width over height): the field of view fitted to it.
  [[nodiscard]] CameraPose State(float screenAspect) const noexcept;
  // When it was last activated, in the brain's count (higher is later); 0 before its first.
  [[nodiscard]] uint64_t activationStamp() const noexcept { return activationStamp_; }

  // Takes a fresh activation stamp from the engine's camera brain (adding the brain if needed).
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t activationStamp_ = 0;
};

}  // namespace hs
