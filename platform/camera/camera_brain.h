// camera_brain.h: moves the main camera to the live virtual camera, blending when it changes.
//
// Each frame, after every LateUpdate (the Late phase), the brain picks the live virtual camera:
// the active, enabled one with the highest priority, ties going to the one activated last. The main
// camera then takes that virtual camera's pose (position, rotation, field of view) as it is this
// frame, so a camera that follows a moving target keeps up; its field of view is fitted to the main
// camera's aspect (see VirtualCamera::fitAspect).
//
// When the pick changes from one virtual camera to another, the main camera blends from the pose it
// had at the switch to the new camera's pose over `blendTime` seconds with an ease in and out
// (smoothstep), slerping the rotation. The first pick (or the first after a time with none live) is
// a cut, so a level opens already framed. A switch during a blend starts a new blend from wherever
// the camera is. Blends run in real (unscaled) time by default, so a switch made while the game is
// paused still completes; useUnscaledTime off makes them follow the game's time scale.
//
// With no virtual camera live the main camera is left where it is. Components that read the camera
// in their own LateUpdate see the pose of the previous frame's brain step.
#pragma once

#include <vector>

#include <cstdint>

#include "platform/camera/camera.h"
#include "platform/core/engine.h"

namespace hs {

class VirtualCamera;

class CameraBrain : public System {
 public:
  static constexpr float kDefaultBlendTime = 0.5f;

  float blendTime = kDefaultBlendTime;  // seconds; 0 or less cuts
  bool useUnscaledTime = true;

  // The engine's camera brain, added in the Late phase the first time it is asked for.
  static CameraBrain& Install(Engine& engine);

  void Step(Engine& engine) override;
  void OnSceneUnload(Engine& engine) override;

  // The virtual camera the main camera follows, or nullptr.
  [[nodiscard]] VirtualCamera* live() const noexcept { return live_.Get(); }
  [[nodiscard]] bool isBlending() const noexcept { return blending_; }
  // The live pick among the engine's virtual cameras as they are now.
  [[nodiscard]] static VirtualCamera* Pick(const Engine& engine);

  // A number larger than every one handed out before: the activation order of virtual cameras.
  [[nodiscard]] uint64_t NextActivationStamp() noexcept { return ++activations_; }

  // The virtual cameras that are enabled now (they register themselves), so that picking one each
  // frame does not search the whole scene.
  void Register(VirtualCamera& camera);
  void Unregister(const VirtualCamera& camera) noexcept;
  // The main camera found last time, while it still qualifies (see Camera::Main).
  [[nodiscard]] Camera* cachedMain() const noexcept { return main_.Get(); }
  void CacheMain(Camera* camera) const noexcept { main_ = Ref<Camera>(camera); }

 private:
  void StartBlend(const Camera& camera) noexcept;
  [[nodiscard]] CameraPose Blended(const CameraPose& target, float dt) noexcept;

  Ref<VirtualCamera> live_;
  bool hadLive_ = false;  // a virtual camera was live on the previous step
  bool blending_ = false;
  CameraPose blendFrom_;
  float blendElapsed_ = 0;
  uint64_t activations_ = 0;
  std::vector<Ref<VirtualCamera>> enabled_;
  mutable Ref<Camera> main_;
};

}  // namespace hs
