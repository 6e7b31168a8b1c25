// virtual_camera.h: a framing of the scene that the main camera can take on.
//
// A virtual camera is a pose the designer places (its object's transform) plus a field of view. It
// is live while its object is active and its component enabled; among the live ones the camera
// brain (camera_brain.h) gives the main camera the pose of the one with the highest priority, and of
// equal priorities the one activated last. Switching a level's camera on is therefore activating
// its object.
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
  Ref<Transform> follow;
  Vec3 followOffset{};
  Ref<Transform> lookAt;

  // The pose this camera asks for now.
  [[nodiscard]] CameraPose State() const noexcept;
  // When it was last activated, in the brain's count (higher is later); 0 before its first.
  [[nodiscard]] uint64_t activationStamp() const noexcept { return activationStamp_; }

  // Takes a fresh activation stamp from the engine's camera brain (adding the brain if needed).
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t activationStamp_ = 0;
};

}  // namespace hs
