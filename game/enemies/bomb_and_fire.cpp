/*
 * Turns a bomb's landing and an enemy's flames into calls of Enemy::DecreaseHealth, the first in
 * one pass over an overlap query, the second through a timed tween sequence. Both hold Ref handles
 * and resolve them right before each blow, because an earlier blow or the time in between may have
 * removed the enemy.
 */
#include "game/enemies/bomb_and_fire.h"

#include <vector>

#include "game/enemies/enemy.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/physics_world.h"

namespace hs::game {

void BombBallExplosion::OnStart() {
  PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
  if (!world) return;
  const Vec3 at = transform().position();
  std::vector<Collider*> found;
  world->OverlapSphere(at, radius, mask, found);
  Trace& trace = engine().trace();
  if (trace.enabled())
    trace.Emit("blast", {{"x", at.x}, {"y", at.y}, {"z", at.z}, {"radius", radius}, {"shapes", static_cast<int>(found.size())}});
  // The shapes are taken first: a blow may make a coin, whose shape joins the world.
  std::vector<Ref<Enemy>> hit;
  hit.reserve(found.size());
  // A shape whose own object has no Enemy gives an empty handle, which the next loop passes over.
  for (Collider* c : found) hit.emplace_back(c->gameObject().GetComponent<Enemy>());
  for (const Ref<Enemy>& e : hit)
    if (Enemy* enemy = e.Get()) enemy->DecreaseHealth(damage);
}

void FireParticleControl::FireIt() {
  // With no enemy found, the flames still play for 1.0 + 0.5 = 1.5 s, the trace reports id 0 and
  // both blows do nothing.
  Enemy* enemy = gameObject().GetComponentInParent<Enemy>();
  ParticleSystem* flames = gameObject().GetComponent<ParticleSystem>();
  PlayEffect(flames);
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("burn", {{"id", enemy ? enemy->spawnId : 0}});
  Ref<Enemy> target(enemy);
  Ref<ParticleSystem> fx(flames);
  engine()
      .tweens()
      .CreateSequence()
      .AppendInterval(kFirstBlowSeconds)
      .AppendCallback([target] {
        if (Enemy* e = target.Get()) e->DecreaseHealth(kBlow);
      })
      .AppendInterval(kSecondBlowSeconds)
      .AppendCallback([target, fx] {
        if (Enemy* e = target.Get()) e->DecreaseHealth(kBlow);
        if (ParticleSystem* p = fx.Get()) p->Stop();
      })
      .SetOwner(objectId().Key());
}

}  // namespace hs::game
