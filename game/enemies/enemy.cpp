/*
 * Runs the life that the enemy kinds share: speed and health are set at creation, a step is taken
 * each frame while canMove holds, and damage is counted down to a single death. Halt both clears
 * canMove and latches halted_, which OnStart reads so that an early stop is not undone. Wall blows
 * and throws arrive as names through OnMessage, and SpawnBall has to come before ShootAnim, since
 * it fills the ball_ handle that ShootAnim releases.
 */
#include "game/enemies/enemy.h"

#include "game/core/damage_number_manager.h"
#include "game/core/freeze_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/ball_enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/collider.h"

namespace hs::game {

// The bonus is multiplied by the index, so it grows within a band too: a base of 100 gives 250 at
// index 3, 300 at index 4 and 425 at index 5. Index 0 adds nothing, and a negative index counts as
// 0.
std::optional<float> WaveHealth(float baseHealth, int waveIndex) noexcept {
  const int w = waveIndex < 0 ? 0 : waveIndex;
  float bonus = 0;
  if (w <= 1) bonus = 30;
  else if (w == 2) return std::nullopt;  // no row: the template's own health stands
  else if (w <= 4) bonus = 50;
  else if (w <= 6) bonus = 65;
  else if (w <= 8) bonus = 70;
  else bonus = 80;
  return baseHealth + bonus * static_cast<float>(w);
}

Transform* FindWallTarget(Engine& engine) {
  Level* level = engine.FindObjectOfType<Level>();
  return level ? level->wallTransform.Get() : nullptr;
}

void PlayEffect(ParticleSystem* effect) {
  if (!effect) return;
  effect->gameObject().SetActive(true);
  effect->Play();
}

Animator* Enemy::anim() const noexcept { return anim_.Get(); }

void Enemy::OnCreate() {
  Random& random = engine().random();
  walkType_ = random.Range(0, 2);
  if (!isBasketPote) {
    if (Animator* a = animator.Get()) a->SetInteger("WalkType", walkType_);
  }
  if (walkType_ == 1) {
    moveSpeed = random.Range(kFastMin, kFastMax);
    if (GameObject* trail = trailPart.Get()) trail->SetActive(true);
  } else {
    moveSpeed = random.Range(kSlowMin, kSlowMax);
  }
  // Scaling starts from baseHealth and overwrites health, so the template's health value matters
  // only when WaveHealth returns nothing or there is no manager.
  if (EnemyManager* manager = EnemyManager::Instance(engine())) {
    if (auto scaled = WaveHealth(baseHealth, manager->waveCount)) health = *scaled;
  }
}

void Enemy::OnStart() {
  canMove = !halted_;
  if (FreezeManager* freeze = FreezeManager::Instance(engine()))
    freeze->OnFreeze.Subscribe(*this, [this](bool enable) { FreezeTime(enable); });
  anim_ = Ref<Animator>(gameObject().GetComponent<Animator>());
  MoveCoroutine();
}

void Enemy::Update() { MoveUpdate(); }

void Enemy::MoveUpdate() {
  if (canMove) transform().Translate({0, 0, moveSpeed * engine().clock().deltaTime()}, Space::Self);
}

void Enemy::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Wall")) return;
  if (Animator* a = animator.Get()) a->SetBool("Shoot", true);
  // Read before Halt clears it: an enemy that had already stopped still gets "Shoot", but reports
  // no second stop.
  const bool wasWalking = canMove;
  Halt();
  if (wasWalking) {
    const Transform* wall = FindWallTarget(engine());
    TraceStop("wall", wall ? wall->position().z : other.transform().position().z);
  }
}

bool Enemy::OnMessage(std::string_view name) {
  if (name == "Hit") Hit();
  else if (name == "SpawnBall") SpawnBall();
  else if (name == "ShootAnim") ShootAnim();
  else return false;
  return true;
}

// With 10 health left, a blow of 15 leaves -5, marks the enemy dead, runs Die and then shows 15.
// The mark is set before Die, so damage arriving from inside Die returns early. ShowNumber still
// uses the transform afterwards, so a kind's Die must not free the enemy on the spot.
void Enemy::DecreaseHealth(float _damage) {
  health -= _damage;
  TraceDamage(_damage);
  if (health <= 0) {
    if (isDie) return;  // already dead: no number, no trigger, no second death
    MarkDead();
    Die();
  } else if (Animator* a = animator.Get()) {
    a->SetTrigger("Hit");
  }
  ShowNumber(_damage);
}

void Enemy::Hit() {
  UIManager* ui = UIManager::Instance(engine());
  if (!ui) return;
  // Kept so that the trace can give the change actually read back beside the amount asked for.
  const float before = ui->WallHealth();
  ui->SetWallHealth(before - kWallBlow);
  Trace& trace = engine().trace();
  if (trace.enabled())
    trace.Emit("wallHit", {{"source", "blow"}, {"id", spawnId}, {"taken", kWallBlow}, {"change", before - ui->WallHealth()}, {"health", ui->WallHealth()}});
}

void Enemy::SpawnBall() {
  Transform* hand = spawnPoint.Get();
  if (!rangerBall || !hand) return;  // a melee template: the content check keeps throws off it
  GameObject& made = engine().Instantiate(*rangerBall, hand->position(), Quat::Identity(), hand);
  // Zeroed relative to the hand, its parent, so the ball follows the hand until ShootAnim detaches
  // it.
  made.transform().SetLocalPosition({0, 0, 0});
  ball_ = Ref<Transform>(&made.transform());
}

void Enemy::ShootAnim() {
  Transform* b = ball_.Get();
  if (!b) return;
  b->SetParent(nullptr, true);
  BallEnemy* thrown = b->gameObject().GetComponent<BallEnemy>();
  if (!thrown) return;
  // Set before ShootIt, which reads the target at once and starts no flight when it is empty.
  thrown->target = Ref<Transform>(FindWallTarget(engine()));
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("throw", {{"id", spawnId}});
  thrown->ShootIt();
}

void Enemy::Idle() {
  Halt();
  // Looked up afresh instead of through anim_, which is still empty if the enemy is idled before
  // OnStart.
  if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("Idle");
}

void Enemy::TraceDamage(float amount) const {
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("damage", {{"id", spawnId}, {"amount", amount}, {"health", health}});
}

void Enemy::MarkDead() {
  if (!isDie) {
    Trace& trace = engine().trace();
    if (trace.enabled()) trace.Emit("death", {{"kind", KindName()}, {"id", spawnId}});
  }
  isDie = true;
}

void Enemy::ShowNumber(float value) {
  if (DamageNumberManager* numbers = DamageNumberManager::Instance(engine())) numbers->TakeDamageSpawn(value, transform());
}

void Enemy::TraceStop(std::string_view reason, float wallZ) const {
  Trace& trace = engine().trace();
  if (!trace.enabled()) return;
  const float z = transform().position().z;
  // The gap is signed: an enemy at z 12 with the wall at z 10 reports 2, and one beyond the wall
  // reports a negative value.
  trace.Emit("stop", {{"id", spawnId}, {"reason", reason}, {"z", z}, {"gap", z - wallZ}});
}

}  // namespace hs::game
