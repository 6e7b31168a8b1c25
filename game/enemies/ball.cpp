#include "game/enemies/ball.h"

#include "game/core/audio_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "platform/object_tweens/component_tweens.h"
#include "platform/object_tweens/transform_tweens.h"

namespace hs::game {

namespace {

std::string_view KindName(bool bomb, bool fire) { return bomb ? "Bomb" : (fire ? "Fire" : "Normal"); }

}  // namespace

void Ball::ShootBall(float index, float damage) {
  // The two targets: the enemy standing least far ahead of the ball, then the next one. Of two
  // enemies level with each other, the one spawned first (first in the registry) comes first.
  const Vec3 from = transform().position();
  float firstAhead = 0, secondAhead = 0;
  bool haveFirst = false, haveSecond = false;
  for (const Ref<Enemy>& e : EnemyManager::Instance(engine())->enemies) {
    const Enemy* enemy = e.Get();
    if (!enemy) continue;
    const float ahead = enemy->transform().position().z - from.z;
    if (!haveFirst || ahead < firstAhead) {
      secondTarget_ = firstTarget_;
      secondAhead = firstAhead;
      haveSecond = haveFirst;
      firstTarget_ = e;
      firstAhead = ahead;
      haveFirst = true;
    } else if (!haveSecond || ahead < secondAhead) {
      secondTarget_ = e;
      secondAhead = ahead;
      haveSecond = true;
    }
  }
  if (!haveFirst) {
    engine().Destroy(gameObject());  // an empty lane: no sound, no hit
    return;
  }
  if (!haveSecond) secondTarget_ = nullptr;
  if (AudioManager* audio = AudioManager::Instance(engine())) audio->PlaySound(AudioManager::SoundClip::Fire);
  index_ = index;
  damage_ = damage;

  // Nothing to fly on to: the only enemy treats the ball as a plain one.
  if (isRicochet && !haveSecond) isRicochet = false;

  Enemy& first = *firstTarget_;
  const float t = FlightTime(Distance(from, first.transform().position()), index);
  TraceHandOver("ballThrown", first, t);
  first.GetDamage(transform(), damage, t, isBomb_, isFire_);
  if (isRicochet) DelayedCall(*this, t, [this] { Ricochet(); }).SetTarget(objectId().Key());
}

void Ball::RicochetTo(const Ref<Enemy>& second, float after, float index, float damage) {
  firstTarget_ = nullptr;
  secondTarget_ = second;  // Ricochet() reads the second
  index_ = index;
  damage_ = damage;
  DelayedCall(*this, after, [this] { Ricochet(); }).SetTarget(objectId().Key());
}

void Ball::Ricochet() {
  // The second enemy of the throw, even if the order has changed since.
  Enemy* second = secondTarget_.Get();
  if (second) {
    // The ball leaves the first enemy from wherever that enemy has taken it (a hoop holds it as a
    // child: it must not go with the hoop's owner any more).
    transform().SetParent(nullptr, true);
    const float t2 = FlightTime(Distance(transform().position(), second->transform().position()), index_);
    TraceHandOver("ballRicochet", *second, t2);
    second->GetDamage(transform(), damage_, t2, isBomb_, isFire_);
  }
  ClearRicochetNextFrame();
}

void Ball::ClearRicochetNextFrame() {
  // Made inside the tween pass, a delayed call of no delay runs in the next frame's pass: the first
  // enemy, whose hit falls on this frame too, still sees the flag set.
  DelayedCall(*this, 0, [this] { isRicochet = false; }).SetTarget(objectId().Key());
}

void Ball::TraceHandOver(const char* event, const Enemy& enemy, float flightTime) {
  Trace& trace = engine().trace();
  if (!trace.enabled()) return;
  const int ball = static_cast<int>(objectId().index);
  const int target = enemy.spawnId;
  trace.Emit(event, {{"ball", ball},
                     {"kind", KindName(isBomb_, isFire_)},
                     {"speed", index_},
                     {"damage", damage_},
                     {"enemy", target},
                     {"flight", flightTime},
                     {"ricochet", isRicochet}});
  // The moment the enemy has the ball at its hit point, for readers of the trace.
  DelayedCall(*this, flightTime, [&trace, ball, target] {
    trace.Emit("ballArrives", {{"ball", ball}, {"enemy", target}});
  }).SetTarget(objectId().Key());
}

void Ball::Update() {
  if (!isBomb_) transform().Rotate({-500.0f * engine().clock().deltaTime(), 0, 0}, Space::Self);
}

void ShrinkAndRemove(const Ref<Transform>& ball, float shrinkSeconds, float removeAfter) {
  Transform* t = ball.Get();
  if (!t) return;
  DoScale(*t, 0.0f, shrinkSeconds).SetEase(Ease::InBack).OnComplete([ball, removeAfter] {
    if (Transform* done = ball.Get()) done->gameObject().engine().Destroy(done->gameObject(), removeAfter);
  });
}

}  // namespace hs::game
