#include "game/enemies/stagger_enemies.h"

#include "game/enemies/returning_ball_enemies.h"
#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

void StaggerEnemy::Update() {
  MoveUpdate();
  const Input& input = engine().input();
  if (input.GetKeyUp(Key::H)) {
    if (Animator* a = animator.Get()) a->SetTrigger("Hit");
  } else if (input.GetKeyUp(Key::J)) {
    if (Animator* a = animator.Get()) a->SetBool("Shoot", true);
  }
}

Sequence StaggerEnemy::JumpToHitPoint(Transform& ball) {
  const Transform* hp = hitPoint.Get();
  const Vec3 to = hp ? hp->position() : transform().position();
  return engine().tweens().CreateSequence().Append(
      DoJump(ball, to, kJumpPower, 1, kJumpSeconds).SetEase(Ease::Linear));
}

bool StaggerEnemy::TakeBlow() {
  const float before = health;
  health -= kBlow;
  // What the health really lost: a float as large as 1e8 holds no value 5 below it.
  TraceDamage(before - health);
  return health <= 0;
}

void ZombieEnemy::GetDamage(Transform& ball, float /*damage*/, float /*_time*/, bool /*isBomb*/, bool /*isFire*/) {
  Ref<ZombieEnemy> self(this);
  Ref<Transform> b(&ball);
  JumpToHitPoint(ball)
      .AppendCallback([self, b] {
        if (ZombieEnemy* e = self.Get()) e->BallHit(b);
      })
      .AppendInterval(kBallRemoveSeconds)
      .AppendCallback([b] {
        if (Transform* t = b.Get()) t->gameObject().engine().Destroy(t->gameObject());
      });
}

void ZombieEnemy::BallHit(const Ref<Transform>& ball) {
  const bool out = TakeBlow();
  PlayEffect(hitPart.Get());
  ShowNumber(kBlow);
  if (out) {
    MarkDead();
    Die();  // the zombie has no death of its own
  } else if (Animator* a = anim()) {
    a->SetTrigger("Hit");
  }
  Transform* b = ball.Get();
  if (!b) return;
  const Transform* hp = hitPoint.Get();
  const Vec3 h = hp ? hp->position() : transform().position();
  PushBall(*b, ((b->position() - h) + Vec3::Up()) * force);
}

void BasketHeadEnemy::GetDamage(Transform& ball, float /*damage*/, float /*_time*/, bool /*isBomb*/,
                                bool /*isFire*/) {
  Ref<BasketHeadEnemy> self(this);
  Ref<Transform> b(&ball);
  JumpToHitPoint(ball)
      .AppendCallback([self, b] {
        if (BasketHeadEnemy* e = self.Get()) e->Catch(b);
      })
      .AppendInterval(kHoldSeconds)
      .AppendCallback([b] { Release(b); });
}

void BasketHeadEnemy::Catch(const Ref<Transform>& ball) {
  const bool out = TakeBlow();
  ShowNumber(kBlow);
  if (out) {
    MarkDead();
    Die();
  }
  PlayEffect(hitPart.Get());
  Transform* b = ball.Get();
  Transform* hp = hitPoint.Get();
  if (!b || !hp) return;
  // Caught: it sits at the hit point and is carried along.
  b->SetParent(hp, true);
  DoLocalMove(*b, {0, 0, 0}, kSettleSeconds);
}

void BasketHeadEnemy::Release(const Ref<Transform>& ball) {
  Transform* b = ball.Get();
  if (!b) return;
  b->SetParent(nullptr, true);
  DoMoveY(*b, kFloorY, kDropSeconds).SetEase(Ease::OutBounce);
  // Real time: a sped-up game does not cut the bounce short.
  DelayedCall(
      b->gameObject(), kBallRemoveSeconds,
      [ball] {
        if (Transform* t = ball.Get()) t->gameObject().engine().Destroy(t->gameObject());
      },
      true);
}

}  // namespace hs::game
