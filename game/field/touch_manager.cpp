#include "game/field/touch_manager.h"

#include "game/field/touchable.h"
#include "platform/camera/camera.h"
#include "platform/physics/physics_world.h"

namespace hs::game {

void TouchManager::Ray() {
  // Only the frame of the press counts: a held or moving finger does nothing more.
  Engine& e = engine();
  if (!e.input().GetPointerDown()) return;
  Camera* cam = Camera::Main(e);
  PhysicsWorld* world = e.GetSystem<PhysicsWorld>();
  if (!cam || !world) return;
  const hs::Ray ray = cam->ScreenPointToRay(e.input().pointerPosition());
  RaycastHit hit;
  if (!world->Raycast(ray, kMaxDistance, _layer, hit) || !hit.collider) return;
  GameObject& target = hit.collider->gameObject();
  // A shape on a tappable layer without a tappable component is ignored.
  ITouchable* touchable = target.GetComponent<ITouchable>();
  if (!touchable) return;
  Trace& trace = e.trace();
  if (trace.enabled()) trace.Emit("touch", {{"name", target.Path()}});
  touchable->Touch();
}

}  // namespace hs::game
