#include "game/enemies/ball.h"

#include <algorithm>

#include "game/core/audio_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"

namespace hs::game {

namespace {

std::string_view KindName(bool bomb, bool fire) { return bomb ? "Bomb" : (fire ? "Fire" : "Normal"); }

}  // namespace

void Ball::ShootBall(float index, float damage) {
  // The targets, in registry order, then ordered by how far ahead of the ball each stands. The sort
  // is stable: of two enemies level with each other, the one spawned first comes first.
  std::vector<std::pair<float, Ref<Enemy>>> keyed;
  const Vec3 from = transform().position();
  for (const Ref<Enemy>& e : EnemyManager::Instance()->enemies)
    if (Enemy* enemy = e.Get()) keyed.emplace_back(enemy->transform().position().z - from.z, e);
  if (keyed.empty()) {
    engine().Destroy(gameObject());  // an empty lane: no sound, no hit
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(AudioManager::SoundClip::Fire);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  targets_.clear();
  for (auto& [key, e] : keyed) targets_.push_back(e);
  index_ = index;
  damage_ = damage;

  // Nothing to fly on to: the only enemy treats the ball as a plain one.
  if (isRicochet && targets_.size() < 2) isRicochet = false;

  Enemy& first = *targets_[0].Get();
  const float t = FlightTime(Distance(from, first.transform().position()), index);
  TraceHandOver("ballThrown", first, t);
  first.GetDamage(transform(), damage, t, isBomb_, isFire_);
  if (isRicochet) engine().tweens().DelayedCall(t, [this] { Ricochet(); }).SetLink(objectId().Key());
}

void Ball::RicochetTo(const Ref<Enemy>& second, float after, float index, float damage) {
  targets_ = {Ref<Enemy>{}, second};  // Ricochet() reads the second
  index_ = index;
  damage_ = damage;
  engine().tweens().DelayedCall(after, [this] { Ricochet(); }).SetLink(objectId().Key());
}

void Ball::Ricochet() {
  // The second enemy of the throw, even if the order has changed since.
  Enemy* second = targets_.size() >= 2 ? targets_[1].Get() : nullptr;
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
  engine().tweens().DelayedCall(0, [this] { isRicochet = false; }).SetLink(objectId().Key());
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
  engine()
      .tweens()
      .DelayedCall(flightTime,
                   [&trace, ball, target] { trace.Emit("ballArrives", {{"ball", ball}, {"enemy", target}}); })
      .SetLink(objectId().Key());
}

void Ball::Update() {
  if (!isBomb_) transform().Rotate({-500.0f * engine().clock().deltaTime(), 0, 0}, Space::Self);
}

}  // namespace hs::game
