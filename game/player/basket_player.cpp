#include "game/player/basket_player.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/ball.h"
#include "game/core/upgrade_manager.h"
#include "game/skills/skill_bar.h"
#include "game/skills/skill_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

namespace {

constexpr float kAppearSeconds = 0.5f;

bool RegistryEmpty(Engine& engine) { return EnemyManager::Instance(engine)->enemies.empty(); }

}  // namespace

float BasketShooter::SpeedFactor(size_t i) noexcept {
  switch (i) {
    case 1: return 1.7f;
    case 2: return 2.0f;
    default: return 1.4f;  // the first ball, and any beyond the third
  }
}

// ---- appearance and hook-up ---------------------------------------------------------------------

void BasketShooter::OnEnable() {
  // The ball kind picks the shot event answered, the bar that times the shots and the kind bonus.
  SkillManager* skills = SkillManager::Instance(engine());
  const int kind = static_cast<int>(ballType);
  if (Event* shot = skills->ShotEvent(kind)) shot->Subscribe(*this, [this] { ShootBall(); });
  currentBar_ = Ref<SkillBar>(skills->skillBar(kind));
  if (SkillBar* bar = currentBar_.Get()) bar->SetIsSkillActive(true);  // starts the bar the first time
  Damage(KindBonus(ballType));

  // Grows in from nothing while spinning once about its vertical axis.
  Transform& t = transform();
  DoScale(t, Vec3::Zero(), kAppearSeconds).SetEase(Ease::Linear).From();
  DoRotate(t, t.eulerAngles() + Vec3{0, 360, 0}, kAppearSeconds, RotateMode::FullTurn).SetEase(Ease::Linear);
}

void BasketShooter::Damage(float damage) {
  const UpgradeManager* upgrades = UpgradeManager::Instance(engine());
  ballDamage += (upgrades ? upgrades->damageValue : 0) + damage;
}

// ---- targeting ----------------------------------------------------------------------------------

void BasketShooter::Update() {
  const std::vector<Ref<Enemy>>& registry = EnemyManager::Instance(engine())->enemies;
  // An empty lane keeps the last frame's choice and the bar's flag as they were.
  if (registry.empty()) return;

  // The enemy nearest the wall, strictly within reach; the earlier one in the registry on a tie.
  const Vec3 self = transform().position();
  Enemy* chosen = nullptr;
  float best = 0;
  for (const Ref<Enemy>& ref : registry) {
    Enemy* e = ref.Get();
    if (!e) continue;
    const float key = e->transform().position().z - self.z;
    if (key < Reach() && (!chosen || key < best)) {
      chosen = e;
      best = key;
    }
  }
  currentEnemy_ = Ref<Enemy>(chosen);

  if (chosen) {
    // Turns fast at first and slows as it closes in; the fraction is capped, so it never overshoots.
    const Quat target = TargetRotation(chosen->transform().position() - self);
    const float fraction = Clamp01(rotationSpeed * engine().clock().deltaTime());
    transform().SetRotation(Nlerp(transform().rotation(), target, fraction));
  }
  if (SkillBar* bar = currentBar_.Get()) bar->IsEnemyActive = chosen != nullptr;
}

// ---- the shot -----------------------------------------------------------------------------------

void BasketShooter::ShootBall() {
  if (!currentEnemy_) return;  // none chosen, or destroyed since
  Shoot(static_cast<int>(ballType));
}

void BasketShooter::Shoot(int ballIndex) {
  if (ballIndex < 0 || ballIndex >= static_cast<int>(ballPrefab.size())) return;
  const TemplateRef& tpl = ballPrefab[static_cast<size_t>(ballIndex)];
  if (!tpl) return;
  switch (shootType) {
    case ShootType::Normal: NormalShoot(tpl); break;
    case ShootType::Double: DoubleShoot(tpl); break;
    case ShootType::Triple: TripleShot(tpl); break;
  }
}

void BasketShooter::NormalShoot(const TemplateRef& tpl) {
  if (RegistryEmpty(engine())) return;
  SpawnAndThrow(tpl, 1);
}

// Double and triple shots do not look at the registry: with an empty lane their balls are
// destroyed at the release.
void BasketShooter::DoubleShoot(const TemplateRef& tpl) { SpawnAndThrow(tpl, 2); }
void BasketShooter::TripleShot(const TemplateRef& tpl) { SpawnAndThrow(tpl, 3); }

void BasketShooter::SpawnAndThrow(const TemplateRef& tpl, int count) {
  for (int i = 0; i < count; ++i)
    if (Ball* b = SpawnBall(tpl)) currentBall_.emplace_back(b);
  // The first `count` entries of the hand take the template's size and a level pose. Balls still
  // waiting from an earlier shot sit at those entries, so the new ones further on keep their spawn
  // scale.
  for (size_t i = 0; i < static_cast<size_t>(count) && i < currentBall_.size(); ++i) {
    if (Ball* b = currentBall_[i].Get()) {
      b->transform().SetLocalScale(tpl->scale);
      b->transform().SetEulerAngles({0, 0, 0});
    }
  }
  Trace& trace = engine().trace();
  if (trace.enabled()) {
    const std::string path = gameObject().Path();
    trace.Emit("shot", {{"character", path}, {"kind", Name(ballType)}, {"balls", count}, {"inHand", static_cast<int>(currentBall_.size())}});
  }
  PlayThrow();
}

Ball* BasketShooter::SpawnBall(const TemplateRef& tpl) {
  Transform* hand = spawnPoint.Get();
  GameObject& o = engine().Instantiate(*tpl, hand ? hand : &transform());
  o.transform().SetLocalPosition({0, 0, 0});
  Ball* ball = o.GetComponent<Ball>();
  if (ball) AfterSpawn(*ball);
  return ball;
}

// ---- the release --------------------------------------------------------------------------------

void BasketShooter::ShootAnim() {
  std::vector<Ref<Ball>> hand;
  hand.swap(currentBall_);
  for (size_t i = 0; i < hand.size(); ++i) {
    Ball* b = hand[i].Get();
    if (!b) continue;
    if (ballType == BallType::Normal) b->isRicochet = isRicochet;  // fire and bomb balls never ricochet
    b->transform().SetParent(nullptr, true);
    b->ShootBall(SpeedFactor(i), ballDamage);
  }
  currentEnemy_ = nullptr;  // the next frame chooses again
}

bool BasketShooter::OnMessage(std::string_view name) {
  if (name != "ShootAnim") return false;
  ShootAnim();
  return true;
}

// ---- BasketPlayer -------------------------------------------------------------------------------

float BasketPlayer::KindBonus(BallType type) const noexcept {
  switch (type) {
    case BallType::Fire: return 10;
    case BallType::Bomb: return 40;
    case BallType::Normal: break;
  }
  return 0;
}

Quat BasketPlayer::TargetRotation(Vec3 toEnemy) const noexcept { return Quat::LookRotation(toEnemy, Vec3::Up()); }

void BasketPlayer::PlayThrow() {
  // The throw's release frame calls ShootAnim (an event of the clip).
  if (Animator* a = anim2.Get()) a->SetTrigger("Shoot");
}

// ---- BasketPlayer2 ------------------------------------------------------------------------------

float BasketPlayer2::KindBonus(BallType type) const noexcept {
  switch (type) {
    case BallType::Fire: return 1;
    case BallType::Bomb: return 5;
    case BallType::Normal: break;
  }
  return 0;
}

Quat BasketPlayer2::TargetRotation(Vec3 toEnemy) const noexcept {
  // A quarter turn on from facing the enemy: the left side (local -x) points at it.
  return Quat::LookRotation(toEnemy, Vec3::Up()) * Quat::Euler(0, 90, 0);
}

void BasketPlayer2::PlayThrow() {
  if (ClipPlayer* clips = anim.Get()) clips->CrossFade("Shoot", kFade);
  // This kind times its own release and its return to rest, in game time; later shots do not
  // cancel these calls.
  const uint64_t key = objectId().Key();
  DelayedCall(*this, kReleaseDelay, [this] { ShootAnim(); }).SetTarget(key);
  DelayedCall(*this, kIdleDelay, [this] {
    if (ClipPlayer* clips = anim.Get()) clips->CrossFade("Idle", kFade);
  }).SetTarget(key);
}

void BasketPlayer2::AfterSpawn(Ball& ball) { ball.transform().SetLocalScale({2, 2, 2}); }

void BasketPlayer2::LateUpdate() {
  const Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({0, e.y, 0});
}

}  // namespace hs::game
