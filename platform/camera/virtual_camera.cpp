// virtual_camera.cpp: a virtual camera's requested pose (own, followed, looking at) and its
// activation stamp.
#include "platform/camera/virtual_camera.h"

#include "platform/camera/camera_brain.h"

namespace hs {

CameraPose VirtualCamera::State() const noexcept {
  CameraPose pose{transform().position(), transform().rotation(), fieldOfView};
  if (const Transform* target = follow.Get()) pose.position = target->position() + followOffset;
  if (const Transform* target = lookAt.Get()) {
    // Measured from the followed position, so follow has to be applied first.
    const Vec3 towards = target->position() - pose.position;
    // Within 1e-6 units of the target (1e-12 squared) there is no usable direction, so the
    // transform's own rotation stays.
    if (LengthSquared(towards) > 1e-12f) pose.rotation = Quat::LookRotation(towards, Vec3::Up());
  }
  return pose;
}

CameraPose VirtualCamera::State(float screenAspect) const noexcept {
  CameraPose pose = State();
  pose.fieldOfView = FitFieldOfView(pose.fieldOfView, fitAspect, screenAspect);
  return pose;
}

void VirtualCamera::OnEnable() {
  CameraBrain& brain = CameraBrain::Install(engine());
  // Each enable takes a higher stamp, so re-enabling a camera wins it ties of equal priority.
  activationStamp_ = brain.NextActivationStamp();
  brain.Register(*this);
}

void VirtualCamera::OnDisable() {
  // A null brain means there is no list to leave.
  if (CameraBrain* brain = engine().GetSystem<CameraBrain>()) brain->Unregister(*this);
}

}  // namespace hs
