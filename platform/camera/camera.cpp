// camera.cpp: the main camera lookup, view and projection matrices, and projections between world
// and screen pixels; needs the engine's input for the screen size.
#include "platform/camera/camera.h"

#include "platform/camera/camera_brain.h"
#include "platform/core/engine.h"

namespace hs {

namespace {
bool QualifiesAsMain(const Camera& c) {
  return c.isActiveAndEnabled() && (c.isMain || c.gameObject().CompareTag(Camera::kMainTag));
}
}  // namespace

float FitFieldOfView(float fieldOfView, float fitAspect, float aspect) noexcept {
  if (fitAspect <= 0 || aspect <= 0 || aspect >= fitAspect) return fieldOfView;
  const float halfWidth = std::tan(fieldOfView * kDegToRad * 0.5f) * fitAspect;
  return 2 * std::atan(halfWidth / aspect) / kDegToRad;
}

Camera* Camera::Main(const Engine& engine) {
  // Asked several times a frame (the brain, taps, projections of pickups): the last answer is kept
  // while it still qualifies, and only then is the scene searched.
  const CameraBrain* brain = engine.GetSystem<CameraBrain>();
  if (brain) {
    if (Camera* cached = brain->cachedMain(); cached && QualifiesAsMain(*cached)) return cached;
  }
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (!QualifiesAsMain(*c)) continue;
    if (brain) brain->CacheMain(c);
    return c;
  }
  return nullptr;
}

int Camera::pixelWidth() const noexcept { return engine().input().screenWidth(); }
int Camera::pixelHeight() const noexcept { return engine().input().screenHeight(); }

float Camera::aspect() const noexcept {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

CameraPose Camera::pose() const noexcept {
  return {transform().position(), transform().rotation(), fieldOfView};
}

void Camera::SetPose(const CameraPose& pose) noexcept {
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
  fieldOfView = pose.fieldOfView;
}

Mat4 Camera::ViewMatrix() const noexcept {
  // The inverse of the camera's rotation and translation: the rows are its axes in the world.
  const Quat q = transform().rotation();
  const Vec3 p = transform().position();
  const Vec3 axes[3] = {Rotate(q, Vec3::Right()), Rotate(q, Vec3::Up()), Rotate(q, Vec3::Forward())};
  Mat4 view;
  for (int row = 0; row < 3; ++row) {
    view.At(row, 0) = axes[row].x;
    view.At(row, 1) = axes[row].y;
    view.At(row, 2) = axes[row].z;
    view.At(row, 3) = -Dot(axes[row], p);
  }
  return view;
}

Mat4 Camera::ProjectionMatrix() const noexcept {
  if (!orthographic) return Mat4::Perspective(fieldOfView, aspect(), nearClip, farClip);
  const float h = orthographicSize, w = orthographicSize * aspect();
  return Mat4::Orthographic(-w, w, -h, h, nearClip, farClip);
}

float Camera::TanHalfFov() const noexcept { return std::tan(fieldOfView * kDegToRad * 0.5f); }

Vec2 Camera::PixelToNdc(Vec2 pixel) const noexcept {
  return {pixel.x / static_cast<float>(pixelWidth()) * 2 - 1,
          1 - pixel.y / static_cast<float>(pixelHeight()) * 2};
}

Vec2 Camera::NdcToPixel(Vec2 ndc) const noexcept {
  return {(ndc.x + 1) * 0.5f * static_cast<float>(pixelWidth()),
          (1 - ndc.y) * 0.5f * static_cast<float>(pixelHeight())};
}

Vec3 Camera::NdcToView(Vec2 ndc, float depth) const noexcept {
  const float halfHeight = orthographic ? orthographicSize : depth * TanHalfFov();
  return {ndc.x * halfHeight * aspect(), ndc.y * halfHeight, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const noexcept {
  const Vec3 v = Rotate(Inverse(transform().rotation()), world - transform().position());
  float halfHeight = orthographicSize;
  if (!orthographic) {
    // A point in the camera's own plane has no pixel; keep the division finite.
    const float depth = std::fabs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
    halfHeight = depth * TanHalfFov();
  }
  const Vec2 ndc{v.x / (halfHeight * aspect()), v.y / halfHeight};
  const Vec2 pixel = NdcToPixel(ndc);
  return {pixel.x, pixel.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const noexcept {
  const Vec3 v = NdcToView(PixelToNdc({screen.x, screen.y}), screen.z);
  return transform().position() + Rotate(transform().rotation(), v);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const noexcept {
  const Vec2 ndc = PixelToNdc(screen);
  const Quat q = transform().rotation();
  const Vec3 origin = transform().position() + Rotate(q, NdcToView(ndc, nearClip));
  if (orthographic) return {origin, Rotate(q, Vec3::Forward())};
  // Through the camera's eye: every depth along the ray shows at the same pixel.
  return {origin, Normalized(Rotate(q, NdcToView(ndc, 1)))};
}

}  // namespace hs
