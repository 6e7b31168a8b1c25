// camera.h: the camera that the scene is seen through, and projections between world and screen.
//
// A camera looks along its transform's forward axis (+z) with +y up (the engine's left-handed
// convention). Its aspect ratio is the screen's, read from the engine's input on every call, so a
// resized window or a rotated phone needs no update. Screen points are pixels with the origin at the
// top left and y growing downwards, as the input reports them; a screen point's z is a depth: the
// distance in world units in front of the camera, measured along its forward axis.
//
// Perspective (the default) uses a vertical field of view in degrees; orthographic mode shows
// `orthographicSize` world units from the centre to the top edge. The view and projection matrices
// are the renderer's (GL clip space); the projection functions below agree with them.
//
// The main camera (Camera::Main) is the first camera, in creation order, whose object is active,
// whose component is enabled and which is tagged "MainCamera" or flagged isMain. The camera brain
// (camera_brain.h) moves it to the live virtual camera's pose.
#pragma once

#include <string_view>

#include "platform/core/object.h"

namespace hs {

// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
  Vec3 position{};
  Quat rotation{};
  float fieldOfView = 60;  // vertical, degrees
};

// The vertical field of view (degrees) that shows, on a screen of `aspect`, the horizontal extent
// that `fieldOfView` shows at `fitAspect`; `fieldOfView` itself when the screen is at least that wide.
[[nodiscard]] float FitFieldOfView(float fieldOfView, float fitAspect, float aspect) noexcept;

class Camera : public Component {
 public:
  static constexpr std::string_view kMainTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees, perspective only
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units, orthographic only
  bool isMain = false;         // main camera even without the "MainCamera" tag

  // The engine's main camera, or nullptr when there is none.
  [[nodiscard]] static Camera* Main(const Engine& engine);

  [[nodiscard]] int pixelWidth() const noexcept;
  [[nodiscard]] int pixelHeight() const noexcept;
  // Width over height of the screen.
  [[nodiscard]] float aspect() const noexcept;

  [[nodiscard]] CameraPose pose() const noexcept;
  // Moves the camera's transform and sets its field of view.
  void SetPose(const CameraPose& pose) noexcept;

  // World to view space: the camera at the origin looking along +z.
  [[nodiscard]] Mat4 ViewMatrix() const noexcept;
  // View space to GL clip space.
  [[nodiscard]] Mat4 ProjectionMatrix() const noexcept;

  // The pixel a world point shows at; z is the point's depth in front of the camera (negative
  // behind it, where x and y mean nothing).
  [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const noexcept;
  // The world point shown at pixel (x, y) at depth z in front of the camera.
  [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const noexcept;
  // The ray from the near plane through the pixel; its direction has unit length.
  [[nodiscard]] Ray ScreenPointToRay(Vec2 screen) const noexcept;

 private:
  // Pixel to normalised device coordinates (-1..1, y up) and back.
  [[nodiscard]] Vec2 PixelToNdc(Vec2 pixel) const noexcept;
  [[nodiscard]] Vec2 NdcToPixel(Vec2 ndc) const noexcept;
  // View-space point at depth `depth` that shows at `ndc`.
  [[nodiscard]] Vec3 NdcToView(Vec2 ndc, float depth) const noexcept;
  // Tangent of half the vertical field of view.
  [[nodiscard]] float TanHalfFov() const noexcept;
};

}  // namespace hs
