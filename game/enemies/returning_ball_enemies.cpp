/*
 * Takes a ball from its flight at a returning-ball enemy through the damage to the bounce or
 * blast, and takes the enemy through its walk, its ranger stop and its death. GetDamage queues a
 * tween sequence whose callback runs BallHit; that lowers the health, calls Die when none is left,
 * and ends in BallLastAnim. The free functions keep no state, so other enemy kinds can share them.
 */
#include "game/enemies/returning_ball_enemies.h"

#include "game/core/audio_manager.h"
#include "game/enemies/bomb_and_fire.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/ball.h"
#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

namespace {
constexpr float kBallShapeRadius = 0.3f;
}

// Adds a new collider at each call but reuses a body the ball already has. It is called once the
// flight tween has ended, so physics and tween do not both move the ball.
void PushBall(Transform& ball, Vec3 force) {
  GameObject& obj = ball.gameObject();
  obj.AddComponent<SphereCollider>(kBallShapeRadius);
  Rigidbody* body = obj.GetComponent<Rigidbody>();
  if (!body) body = &obj.AddComponent<Rigidbody>();
  body->AddForce(force);
}

// With no template set there is no blast, and a bomb ball then costs the enemy no health.
void MakeBombExplosion(Engine& engine, const TemplateRef& bombPart, Vec3 at, float damage) {
  if (!bombPart) return;
  GameObject& blast = engine.Instantiate(*bombPart, at, Quat::Identity());
  // Set before the explosion's first frame, when it deals its blast.
  if (BombBallExplosion* b = blast.GetComponent<BombBallExplosion>()) b->damage = damage;
}

bool IsRicochet(const Transform& ball) {
  const Ball* b = ball.gameObject().GetComponent<Ball>();
  return b && b->isRicochet;
}

void StartBurning(Enemy& enemy) {
  if (ParticleSystem* fire = enemy.firePart.Get()) {
    if (FireParticleControl* burn = fire->gameObject().GetComponent<FireParticleControl>()) burn->FireIt();
  }
}

void ReturningBallEnemy::OnStart() {
  Enemy::OnStart();
  // Saved after the base start, so MoveStart restores the speed that start left behind.
  tempMove_ = moveSpeed;
  wall_ = Ref<Transform>(FindWallTarget(engine()));
  distance_ = static_cast<float>(engine().random().Range(25, 27));
}

void ReturningBallEnemy::Update() {
  MoveUpdate();
  if (returnIt_ || !isRanger) return;
  const Transform* wall = wall_.Get();
  if (!wall) return;
  const float wallZ = wall->position().z;
  // The test follows this frame's move and is strict: with the wall at z 0 and a distance of 25,
  // the enemy walks on at z 25 and stops at 24.9. returnIt_ then keeps the stop from being
  // triggered again.
  if (transform().position().z - wallZ < distance_) {
    returnIt_ = true;
    if (Animator* a = animator.Get()) a->SetBool("Shoot", true);
    Halt();
    TraceStop("range", wallZ);
  }
}

bool ReturningBallEnemy::OnMessage(std::string_view name) {
  if (name == "MoveStop") MoveStop();
  else if (name == "MoveStart") MoveStart();
  else return Enemy::OnMessage(name);
  return true;
}

void ReturningBallEnemy::GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) {
  const Transform* hp = hitPoint.Get();
  const Vec3 to = hp ? hp->position() : transform().position();
  Ref<ReturningBallEnemy> self(this);
  Ref<Transform> b(&ball);
  // The sequence belongs to no object: a ball handed on to a second enemy keeps the first
  // enemy's disposal, and every step looks its objects up again.
  engine()
      .tweens()
      .CreateSequence()
      .Append(DoMove(ball, to, _time).SetEase(Ease::Linear))
      .AppendCallback([self, b, damage, isBomb, isFire] {
        // Does nothing if the enemy was destroyed during the flight; the later steps still remove
        // the ball.
        if (ReturningBallEnemy* e = self.Get()) e->BallHit(b, damage, isBomb, isFire);
      })
      .AppendInterval(kRestSeconds)
      .AppendCallback([b] { ShrinkAndRemove(b, kShrinkSeconds, kBallRemoveSeconds); });
}

void ReturningBallEnemy::BallHit(const Ref<Transform>& ball, float damage, bool isBomb, bool isFire) {
  if (AudioManager* audio = AudioManager::Instance(engine())) audio->PlaySound(AudioManager::SoundClip::EnemyHit);
  if (isBomb) {
    BallLastAnim(ball, true, damage);  // the blast does the damage
    return;
  }
  if (isFire) StartBurning(*this);
  ShowNumber(damage);
  health -= damage;
  TraceDamage(damage);
  // From health 30, a ball of 20 leaves 10 and plays the hit reaction; a second leaves -10 and
  // kills.
  if (health <= 0) {
    if (isDie) {
      BallLastAnim(ball, false, damage);
      return;
    }
    MarkDead();
    Die();
  } else if (Animator* a = animator.Get()) {
    a->SetTrigger("Hit");
  }
  PlayEffect(hitPart.Get());
  BallLastAnim(ball, false, damage);
}

void ReturningBallEnemy::BallLastAnim(const Ref<Transform>& ball, bool isBomb, float damage) {
  Transform* b = ball.Get();
  const Transform* hp = hitPoint.Get();
  // Read at the hit, not at the throw. If the ball landed at z 30 and the hit point has walked on
  // to z 29 at the same x and height, the push is (0, 1, 1) x force; with no offset it is straight
  // up.
  const Vec3 h = hp ? hp->position() : transform().position();
  if (isBomb) {
    if (b) b->gameObject().SetActive(false);  // still shrunk and removed by the hit's sequence
    MakeBombExplosion(engine(), bombPart, h, damage);
    return;
  }
  if (!b || IsRicochet(*b)) return;  // a ricochet ball flies on
  // Back off the enemy, away from the hit point and upwards.
  PushBall(*b, ((b->position() - h) + Vec3::Up()) * force);
}

// Does not test isDie itself, so callers must do so first: a second call would count another kill
// and drop another coin.
void ReturningBallEnemy::Die() {
  if (EnemyManager* m = EnemyManager::Instance(engine())) {
    ++m->enemyCount;
    m->Remove(*this);
  }
  if (Animator* a = animator.Get()) a->SetTrigger("Die");
  Halt();
  if (coinPrefab) engine().Instantiate(*coinPrefab, transform().position() + Vec3{0, kCoinHeight, 0}, Quat::Identity());
  Ref<ReturningBallEnemy> self(this);
  DelayedCall(*this, kRemoveSeconds, [self] {
    ReturningBallEnemy* e = self.Get();
    if (!e) return;
    // Ends the tweens filed under this enemy's id before the object they belong to is destroyed.
    e->engine().tweens().Kill(e->objectId().Key());
    e->engine().Destroy(e->gameObject());
  });
}

}  // namespace hs::game
