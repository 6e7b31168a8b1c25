#include "game/enemies/pota_enemy.h"

#include "game/core/audio_manager.h"
#include "game/enemies/ball.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/returning_ball_enemies.h"
#include "platform/animation/animator.h"
#include "platform/math/format.h"
#include "platform/effects/particle_system.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/label.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

void PotaEnemy::OnStart() {
  Enemy::OnStart();
  wall_ = Ref<Transform>(FindWallTarget(engine()));
  WriteHealth();  // the wave-scaled health
}

void PotaEnemy::WriteHealth() {
  if (Label* label = healthTextNew.Get()) label->SetText(FormatNumber(health));
}

void PotaEnemy::GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) {
  Transform* hoop = hitPoint.Get();
  if (hoop) ball.SetParent(hoop, true);
  Ref<PotaEnemy> self(this);
  Ref<Transform> b(&ball);
  engine()
      .tweens()
      .CreateSequence()
      .Append(DoLocalJump(ball, {0, 0, 0}, kJumpPower, 1, _time).SetEase(Ease::Linear))
      .AppendCallback([self, b, damage, isBomb, isFire] {
        if (PotaEnemy* e = self.Get()) e->BallHit(b, damage, isBomb, isFire);
      })
      .AppendInterval(kRestSeconds)
      .AppendCallback([b] { ShrinkAndRemove(b, kShrinkSeconds, kBallRemoveSeconds); });
}

void PotaEnemy::BallHit(const Ref<Transform>& ball, float damage, bool isBomb, bool isFire) {
  if (AudioManager* audio = AudioManager::Instance(engine())) audio->PlaySound(AudioManager::SoundClip::BasketHit);
  if (!isBomb) {
    if (isFire) StartBurning(*this);
    ShowNumber(damage);
    health -= damage;
    TraceDamage(damage);
    WriteHealth();
    if (health <= 0) {
      if (isDie) {
        BallLastAnim(ball, isBomb, damage);
        return;
      }
      // A ball's kill drops experience; a blast's, a burn's or a barrel's does not.
      if (xpObj) engine().Instantiate(*xpObj, transform().position(), Quat::Identity());
      MarkDead();
      Die();
    } else if (Animator* a = animator.Get()) {
      a->SetTrigger("Hit");
    }
    PlayEffect(hitPart.Get());
  }
  BallLastAnim(ball, isBomb, damage);
}

void PotaEnemy::BallLastAnim(const Ref<Transform>& ball, bool isBomb, float damage) {
  Transform* b = ball.Get();
  if (isBomb) {
    if (b) b->gameObject().SetActive(false);
    const Transform* hoop = hitPoint.Get();
    MakeBombExplosion(engine(), bombPart, hoop ? hoop->position() : transform().position(), damage);
    return;
  }
  if (!b || IsRicochet(*b)) return;  // a ricochet ball stays in the hoop and flies on
  // Out of the hoop and down to the floor, bouncing; x and z stay.
  b->SetParent(nullptr, true);
  DoMoveY(*b, kFloorY, kDropSeconds).SetEase(Ease::OutBounce);
}

void PotaEnemy::Die() {
  if (EnemyManager* m = EnemyManager::Instance(engine())) {
    ++m->enemyCount;
    m->Remove(*this);
  }
  if (Label* label = healthTextNew.Get()) label->gameObject().SetActive(false);
  if (coinPrefab) engine().Instantiate(*coinPrefab, transform().position() + Vec3{0, kCoinHeight, 0}, Quat::Identity());
  Halt();
  // No death animation: the live model is swapped for the fallen one. Its state machine would
  // otherwise go on playing the attack loop, whose blows strike the wall for the 3.5 s until
  // the enemy is removed, so it stops here.
  if (Animator* a = animator.Get()) a->SetEnabled(false);
  if (GameObject* live = _model.Get()) live->SetActive(false);
  if (GameObject* dead = _fakeModel.Get()) dead->SetActive(true);
  Ref<PotaEnemy> self(this);
  DelayedCall(*this, kRemoveSeconds, [self] {
    PotaEnemy* e = self.Get();
    if (!e) return;
    e->engine().tweens().Kill(e->objectId().Key());
    e->engine().Destroy(e->gameObject());
  });
}

}  // namespace hs::game
