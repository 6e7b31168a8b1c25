// figure_outline.h: the screen rectangle a figure covers, as a camera shows it.
//
// A figure is an object whose look is MeshRenderer parts on it and its descendants (an enemy's
// model). Each active part's shape at its size, offset and turn is carried through its object's
// world transform, the points of it that lie farthest towards the screen's four edges are
// projected, and the outline is their bounds. Shapes are sized as the renderer draws them
// (mesh_renderer.h): a capsule keeps round caps of its diameter, a cylinder and a cone are round, a
// torus is a round ring.
//
// The figure is taken in its rest pose: the renderer's walk bob (at most 0.12 units up), lean and
// limb swings are not in it. Under perspective each part's extreme points are found across the
// plane through the eye and the part's centre, turned twice onto the extreme point found, which
// for parts the size of a figure's, tens of units away, is exact to a hundredth of a pixel.
//
// Read-only; pure geometry over the engine's objects.
#pragma once

#include <optional>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace hs {
class Camera;
class MeshRenderer;
}  // namespace hs

namespace hs::game {

// The farthest point of the part, in world space, in the world direction `towards`.
[[nodiscard]] Vec3 PartExtreme(const MeshRenderer& part, Vec3 towards) noexcept;

// Screen pixels (y down) the figure's active parts cover; nothing when it has none or any part
// reaches behind the camera.
[[nodiscard]] std::optional<Rect> OutlineOnScreen(const Camera& camera, const GameObject& figure);

}  // namespace hs::game
