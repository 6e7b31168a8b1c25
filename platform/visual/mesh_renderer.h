// mesh_renderer.h: what a scene object looks like, as plain data for the renderer.
//
// The game never draws. It puts MeshRenderer components on its objects (one per visible part: a
// body, a head, a hoop, an arm), each naming a procedural shape with a size, an offset from its
// object, a colour and a few material numbers; the renderer builds the meshes itself and draws every
// active, enabled MeshRenderer with its object's world transform. A part that should move with an
// animation (an arm, a head) sits on a child object that the animation poses, or names its animation
// role, which the renderer reads together with the object's Animator state.
//
// Every enabled part on an active object is listed in the engine's VisualRegistry
// (visual_registry.h), which is where the renderer finds them.
//
// Needs only the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/color.h"
#include "platform/core/engine.h"

namespace hs {

enum class MeshShape : uint8_t {
  Box,       // size = full extents
  Sphere,    // size.x = diameter (y, z scale it into an ellipsoid)
  Capsule,   // size.x = diameter, size.y = full height, along y
  Cylinder,  // size.x = diameter, size.y = height, along y
  Cone,      // size.x = base diameter, size.y = height, tip up
  Torus,     // size.x = outer diameter, size.y = tube diameter, lying in the x-z plane (a hoop)
  Plane,     // size.x, size.z = extents, facing up
  Ball,      // a basketball: a sphere with seams; size.x = diameter
};

// How the part moves with its object's animation state; the renderer animates it procedurally.
enum class AnimRole : uint8_t { None, Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, Weapon };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshShape shape_, Vec3 size_, Color color_, Vec3 offset_ = {}) noexcept
      : shape(shape_), size(size_), offset(offset_), color(color_) {}

  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
  Vec3 offset{};         // in the object's local space
  Vec3 rotation{};       // Euler degrees, local, applied before the offset
  Color color;
  float emissive = 0;    // 0..1: glows (fire, sparks, highlighted pickups)
  float metallic = 0;    // 0..1
  float roughness = 0.6f;
  AnimRole role = AnimRole::None;
  bool castShadow = true;

  // Joins and leaves the engine's VisualRegistry, the list the renderer draws from.
  void OnEnable() override;
  void OnDisable() override;

 private:
  size_t registrySlot_ = static_cast<size_t>(-1);
};

}  // namespace hs
