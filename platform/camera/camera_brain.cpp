// camera_brain.cpp: picking the live virtual camera each frame and cutting or blending the main
// camera to it.
#include "platform/camera/camera_brain.h"

#include "platform/camera/virtual_camera.h"

namespace hs {

namespace {

// Ease in and out: slow at both ends, symmetric about the midpoint.
float SmoothStep(float t) noexcept {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

bool Outranks(const VirtualCamera& a, const VirtualCamera& b) noexcept {
  if (a.priority != b.priority) return a.priority > b.priority;
  return a.activationStamp() > b.activationStamp();
}

}  // namespace

CameraBrain& CameraBrain::Install(Engine& engine) {
  if (CameraBrain* existing = engine.GetSystem<CameraBrain>()) return *existing;
  return engine.AddSystem(SystemPhase::Late, std::make_unique<CameraBrain>());
}

VirtualCamera* CameraBrain::Pick(const Engine& engine) {
  VirtualCamera* best = nullptr;
  auto consider = [&best](VirtualCamera* v) {
    if (v && v->isActiveAndEnabled() && (!best || Outranks(*v, *best))) best = v;
  };
  if (const CameraBrain* brain = engine.GetSystem<CameraBrain>()) {
    for (const Ref<VirtualCamera>& v : brain->enabled_) consider(v.Get());
  } else {
    for (VirtualCamera* v : engine.FindObjectsOfType<VirtualCamera>()) consider(v);
  }
  return best;
}

void CameraBrain::Register(VirtualCamera& camera) {
  Unregister(camera);
  enabled_.emplace_back(&camera);
}

void CameraBrain::Unregister(const VirtualCamera& camera) noexcept {
  std::erase_if(enabled_, [&camera](const Ref<VirtualCamera>& v) { return !v || v.Get() == &camera; });
}

void CameraBrain::Step(Engine& engine) {
  Camera* camera = Camera::Main(engine);
  VirtualCamera* pick = Pick(engine);
  if (!pick) {
    live_ = nullptr;
    hadLive_ = false;
    blending_ = false;
    return;
  }
  if (pick != live_.Get() || !hadLive_) {
    if (hadLive_ && camera && blendTime > 0)
      StartBlend(*camera);
    else
      blending_ = false;
    live_ = pick;
    hadLive_ = true;
  }
  if (!camera) return;
  const float dt = useUnscaledTime ? engine.clock().unscaledDeltaTime() : engine.clock().deltaTime();
  camera->SetPose(Blended(pick->State(camera->aspect()), dt));
}

void CameraBrain::OnSceneUnload(Engine& /*engine*/) {
  enabled_.clear();
  main_ = nullptr;
  live_ = nullptr;
  hadLive_ = false;
  blending_ = false;
}

void CameraBrain::StartBlend(const Camera& camera) noexcept {
  blending_ = true;
  blendFrom_ = camera.pose();
  blendElapsed_ = 0;
}

CameraPose CameraBrain::Blended(const CameraPose& target, float dt) noexcept {
  if (!blending_) return target;
  // The switch frame itself shows the pose the blend starts from; time counts from the next one.
  const float t = SmoothStep(blendElapsed_ / blendTime);
  blendElapsed_ += dt;
  if (t >= 1) {
    blending_ = false;
    return target;
  }
  return {Lerp(blendFrom_.position, target.position, t), Slerp(blendFrom_.rotation, target.rotation, t),
          Lerp(blendFrom_.fieldOfView, target.fieldOfView, t)};
}

}  // namespace hs
