#include "game/enemies/ball_enemy.h"

#include "game/enemies/ball.h"
#include "game/hud/ui_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

void BallEnemy::Update() {
  // Spins backwards about its own x axis, like a ball thrown overhand.
  transform().Rotate(Vec3::Left() * (kSpinDegreesPerSecond * engine().clock().deltaTime()), Space::Self);
}

void BallEnemy::ShootIt() {
  const Transform* to = target.Get();
  if (!to) return;  // no wall in the scene: the level's content is at fault
  Ref<BallEnemy> self(this);
  DoMoveZ(transform(), to->position().z, kFlightSeconds).SetEase(Ease::Linear).OnComplete([self] {
    if (BallEnemy* b = self.Get()) b->Arrive();
  });
}

void BallEnemy::Arrive() {
  GameObject& obj = gameObject();
  obj.AddComponent<SphereCollider>(radius);
  Rigidbody* body = obj.GetComponent<Rigidbody>();
  if (!body) body = &obj.AddComponent<Rigidbody>();
  body->AddForce(Vec3::Up() * force);
  if (UIManager* ui = UIManager::Instance(engine())) {
    const float before = ui->WallHealth();
    ui->SetWallHealth(before - kWallDamage);
    Trace& trace = engine().trace();
    if (trace.enabled())
      trace.Emit("wallHit", {{"source", "ball"}, {"taken", kWallDamage}, {"change", before - ui->WallHealth()}, {"health", ui->WallHealth()}});
  }
  // Shrinks away once it has bounced, then goes.
  Ref<Transform> t(&transform());
  DelayedCall(obj, kShrinkDelay, [t] { ShrinkAndRemove(t, kShrinkSeconds, 0); });
}

}  // namespace hs::game
