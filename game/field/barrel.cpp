#include "game/field/barrel.h"

#include <vector>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/hud/ui_manager.h"
#include "game/tutorial/tutorial.h"
#include "platform/physics/physics_world.h"

namespace hs::game {

void Barrel::Update() {
  if (isExplode_) return;
  const float dt = engine().clock().deltaTime();
  transform().Translate({speed * dt, 0, 0}, Space::Self);
  if (Transform* model = transform().GetChild(0)) model->Rotate({0, -rotateSpeed * dt, 0}, Space::Self);
}

void Barrel::Touch() {
  if (LevelManager::Instance(engine())->Level() == 0) {
    // Play resumes, the barrel overlay goes and the speed-up step is scheduled.
    if (Tutorial* tutorial = Tutorial::Instance(engine())) tutorial->OnBarrelTapped();
  }
  Explode();
}

void Barrel::Explode() {
  Engine& e = engine();
  e.tweens().Kill(objectId().Key());
  isExplode_ = true;
  // Off at once: no second tap and no further trigger contact can reach it.
  if (auto* shape = gameObject().GetComponent<Collider>()) shape->SetEnabled(false);
  const Vec3 at = transform().position();
  Trace& trace = e.trace();
  if (trace.enabled()) trace.Emit("barrelBlast", {{"x", at.x}, {"z", at.z}});
  if (particle) e.Destroy(e.Instantiate(*particle, at + Vec3{0, 1, 0}, Quat::Identity()), kEffectLifetime);

  // The query's shape pointers last only for this call, and a blow may destroy an enemy: keep the
  // objects by id (once per shape found) and look each up again before it is hit.
  std::vector<ObjectId> hit;
  if (PhysicsWorld* world = e.GetSystem<PhysicsWorld>()) {
    std::vector<Collider*> found;
    world->OverlapSphere(at, radius, mask, found);
    hit.reserve(found.size());
    for (Collider* c : found) hit.push_back(c->objectId());
  }
  for (ObjectId id : hit) {
    GameObject* o = e.Resolve(id);
    if (Enemy* enemy = o ? o->GetComponent<Enemy>() : nullptr) enemy->DecreaseHealth(damage);
  }
  e.Destroy(gameObject());
}

void Barrel::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(kWallTag)) return;
  if (GameManager::Instance(engine())->gameStatus == GameManager::GameStatus::FINISH) return;
  // A contact reported in the same step as a tap's blast finds the barrel already spent.
  if (isExplode_) return;
  Explode();
  UIManager* ui = UIManager::Instance(engine());
  const float before = ui->WallHealth();
  ui->SetWallHealth(before - kWallDamage);
  if (Trace& trace = engine().trace(); trace.enabled())
    trace.Emit("wallHit", {{"source", "barrel"}, {"taken", kWallDamage}, {"change", before - ui->WallHealth()}, {"health", ui->WallHealth()}});
}

}  // namespace hs::game
