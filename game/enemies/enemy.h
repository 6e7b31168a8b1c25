// enemy.h: the base of the five enemy kinds.
//
// Every enemy walks down the lane along its own forward axis (the spawner turns it to face the
// wall), stops at the wall's trigger and strikes it, or, for a ranger, stops short and throws
// balls at it. At creation it draws a walk type (slow or fast: its speed, and the trail of the fast
// one) and takes the health of the wave it is born in: the template's base health plus a bonus per
// wave index (WaveHealth below; wave index 2 has no row and keeps the template's own `health`).
//
// Balls from the shooters reach an enemy through GetDamage, the ball-hit contract each kind fills
// in; area effects (the bomb blast, burning, the barrel) go through DecreaseHealth. An enemy leaves
// the spawner's registry only through its kind's Die.
//
// The animation machine on the enemy's own object calls the operations below by name at the
// moments of its clips (OnMessage): "Hit" (a blow against the wall), "SpawnBall" and "ShootAnim"
// (a ranger's throw); the returning-ball kinds add "MoveStop" and "MoveStart".
//
// Trace events (when the trace is on): "damage" at every change of health, "death" when an enemy is
// first marked dead, "stop" when it stops at the wall or at its ranged stop, "throw" when it
// releases a ball, "wallHit" once a blow has lowered the wall's health (the thrown ball has its own).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace hs {
class Animator;
class Label;
class ParticleSystem;
}  // namespace hs

namespace hs::game {

// The health of an enemy created at wave index `waveIndex` (0 for the first wave): `baseHealth`
// plus a bonus per wave index, 30 up to index 1, 50 at 3 and 4, 65 at 5 and 6, 70 at 7 and 8, 80
// from 9 on. Index 2 has no bonus row: nothing, and the enemy keeps its template's health.
[[nodiscard]] std::optional<float> WaveHealth(float baseHealth, int waveIndex) noexcept;

class Enemy : public Component {
 public:
  // The walking speeds of the two walk types, in world units per second (both ends drawn).
  static constexpr float kSlowMin = 4.3f, kSlowMax = 4.6f;
  static constexpr float kFastMin = 4.8f, kFastMax = 5.0f;
  static constexpr float kWallBlow = 15;  // a blow or a thrown ball

  // ---- set on the template --------------------------------------------------------------------
  float health = 100;              // current health; the template's value until the wave scaling
  Ref<Animator> animator;          // the model's machine: "WalkType", "Shoot", "Hit", "Die"
  Ref<Transform> hitPoint;         // where balls are brought (the hoop enemy's hoop)
  Ref<ParticleSystem> explotionPart;  // held for content; nothing plays it
  Ref<GameObject> _model;          // the visible model
  Ref<GameObject> _fakeModel;      // shown instead at the hoop enemy's death
  Ref<Label> healthTextNew;        // the hoop enemy's health number
  TemplateRef xpObj;               // the XP pickup the hoop enemy drops
  Ref<ParticleSystem> firePart;    // the flames; its object carries a FireParticleControl
  std::vector<std::string> upMat;  // material names held for content; nothing reads them
  TemplateRef rangerBall;          // what a ranger throws; carries a BallEnemy
  float baseHealth = 100;          // health before the wave bonus
  bool isRanger = false;           // stops short of the wall and throws (returning-ball kinds)
  bool isBasketPote = false;       // the machine has no "WalkType" (the hoop enemy)
  Ref<Transform> spawnPoint;       // the hand a thrown ball is made in
  Ref<GameObject> trailPart;       // shown for the fast walk type
  TemplateRef coinPrefab;          // dropped at death

  // ---- state ----------------------------------------------------------------------------------
  float moveSpeed = 0;  // drawn at creation
  bool isDie = false;   // the enemy has died; guards the death against running twice
  bool canMove = false;  // walks: from its first frame until it stops, dies or is idled
  int spawnId = 0;       // the spawner's serial number (1, 2, ...), 0 for one made elsewhere

  [[nodiscard]] int walkType() const noexcept { return walkType_; }
  [[nodiscard]] Animator* anim() const noexcept;  // the machine on the enemy's own object
  // The class name of the kind, for traces and dumps: "DodgeBallEnemy".
  [[nodiscard]] virtual std::string_view KindName() const noexcept = 0;

  // ---- operations -----------------------------------------------------------------------------
  // The ball-hit contract: called by a launched ball on its target (and once more on a second enemy
  // for a ricochet ball). From this call on the enemy drives the ball to its hit point along its
  // kind's path, over `_time` seconds for the kinds that use it, resolves the hit on arrival and
  // disposes of the ball's object. Returns at once; accepted in any state, dead or alive.
  virtual void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) = 0;
  // The common damage path of area effects (bomb blast, burning, barrel): lowers health; at 0 or
  // below the first time, marks the enemy dead and runs Die; otherwise fires "Hit". The number is
  // shown after that, so on the killing blow it comes after Die. A dead enemy only loses health.
  virtual void DecreaseHealth(float _damage);
  // One blow against the wall (15); called by the attack animation.
  void Hit();
  // A ranger's throw, in two steps of its attack animation: the ball appears in the hand, then
  // flies to the wall.
  void SpawnBall();
  virtual void ShootAnim();
  // The kind's death; the base has none.
  virtual void Die() {}
  // The reaction to a lost level (the spawner calls it for every registered enemy): it stops for
  // good and its own machine gets "Idle".
  void Idle();
  // Never called; kept for kinds that may want it.
  virtual void BombHit(int /*damage*/) {}

  // Lifecycle: the creation step draws the walk type and speed and takes the wave's health; the
  // set-up before the first frame lets the enemy walk. Kinds that override run the base first.
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  bool OnMessage(std::string_view name) override;

 protected:
  virtual void MoveUpdate();
  virtual void MoveCoroutine() {}
  // The reaction to the freeze event; every kind does nothing.
  virtual void FreezeTime(bool enable) = 0;

  // Shared by the kinds: trace helpers and the floating number.
  void TraceDamage(float amount) const;
  void MarkDead();  // isDie = true, with its trace line the first time
  void ShowNumber(float value);
  void TraceStop(std::string_view reason, float wallZ) const;
  // Stops the walk for good: also an enemy stopped before its first frame (killed or idled in the
  // frame it was made, or made touching the wall) does not start walking then.
  void Halt() noexcept {
    canMove = false;
    halted_ = true;
  }

  Ref<Animator> anim_;

 private:
  bool halted_ = false;
  Ref<Transform> ball_;  // the ball most recently made in the hand
  int walkType_ = 0;
};

// Finds the scene's one Level and gives its wall target, or nullptr.
[[nodiscard]] Transform* FindWallTarget(Engine& engine);

// Plays an enemy's effect (the hit, the flames). Effects sit on objects that are shown only while
// they play (they hide themselves when done), so that hundreds of idle effects cost nothing.
void PlayEffect(ParticleSystem* effect);

}  // namespace hs::game
