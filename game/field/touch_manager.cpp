#include "game/field/touch_manager.h"

#include "game/field/touchable.h"
#include "game/hud/ui_manager.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shapes.h"

namespace hs::game {

void TouchManager::Ray() {
  // Only the frame of the press counts: a held or moving finger does nothing more.
  Engine& e = engine();
  if (!e.input().GetPointerDown()) return;
  Camera* cam = Camera::Main(e);
  PhysicsWorld* world = e.GetSystem<PhysicsWorld>();
  if (!cam || !world) return;
  const hs::Ray ray = cam->ScreenPointToRay(e.input().pointerPosition());
  GameObject* first = HighlightedOn(ray);
  if (!first) {
    RaycastHit hit;
    if (!world->Raycast(ray, kMaxDistance, _layer, hit) || !hit.collider) return;
    first = &hit.collider->gameObject();
  }
  GameObject& target = *first;
  // A shape on a tappable layer without a tappable component is ignored.
  ITouchable* touchable = target.GetComponent<ITouchable>();
  if (!touchable) return;
  Trace& trace = e.trace();
  if (trace.enabled()) trace.Emit("touch", {{"name", target.Path()}});
  touchable->Touch();
}

GameObject* TouchManager::HighlightedOn(const hs::Ray& ray) const {
  const UIManager* ui = UIManager::Existing(engine());
  GameObject* object = ui ? ui->highlighted.Get() : nullptr;
  const Collider* shape = object ? object->GetComponent<Collider>() : nullptr;
  // The same rules as for any tap: a switched-off shape, or one off the tappable layers, is not hit.
  if (!shape || !shape->inWorld() || !((1u << shape->layer()) & _layer)) return nullptr;
  const float length = Length(ray.direction);
  if (!(length > 1e-12f)) return nullptr;
  float t = 0;
  Vec3 normal;
  if (!RayHit(shape->worldShape(), ray.origin, ray.direction / length, kMaxDistance, t, normal)) return nullptr;
  return object;
}

}  // namespace hs::game
