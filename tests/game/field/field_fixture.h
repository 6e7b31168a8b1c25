// field_fixture.h: the level scene with helpers for taps on field objects, shared by the tests of
// the field pickups, the result panels, the upgrades and the tutorial.
#pragma once

#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/scenes/field_templates.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game::testing {

// An enemy that only records the area damage it takes: no walking, no death of its own.
class FakeEnemy : public Enemy {
 public:
  std::vector<float> blows;

  std::string_view KindName() const noexcept override { return "FakeEnemy"; }
  void GetDamage(Transform& /*ball*/, float /*damage*/, float /*_time*/, bool /*isBomb*/, bool /*isFire*/) override {}
  void DecreaseHealth(float damage) override {
    blows.push_back(damage);
    health -= damage;
  }
  void OnCreate() override {}
  void OnStart() override {}
  void Update() override {}
  void OnTriggerEnter(Collider& /*other*/) override {}

 protected:
  void FreezeTime(bool /*enable*/) override {}
};

class FieldFixture : public GameFixture {
 protected:
  // Loads the level scene for the stored level index `level`, past the first run, and lets half a
  // second of game time pass: the fast-time control compares a first tap with the time 0, so a tap
  // in the application's first 0.4 s would switch fast time on.
  void LoadAt(int level, float coins = 0) {
    engine.store().SetInt("level", level);
    engine.store().SetInt("FirstAttemp", 1);
    engine.store().SetFloat("Money", coins);
    LoadLevel();
    Step(30);
  }

  [[nodiscard]] const GameContent& content() const { return *RepositoryContent(); }
  [[nodiscard]] Camera& camera() const { return *Camera::Main(engine); }
  [[nodiscard]] Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = camera().WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // A press in this frame, released in the next.
  void TapAt(Vec2 screen) {
    engine.input().QueuePointerDown(screen);
    Step();
    engine.input().QueuePointerUp(screen);
  }
  void Tap(const GameObject& object) { TapAt(ScreenOf(object.transform().position())); }

  GameObject& Spawn(const TemplateRef& tpl, Vec3 at, Quat rotation = Quat::Identity()) {
    return engine.Instantiate(*tpl, at, rotation);
  }
  GameObject& SpawnCoin(Vec3 at) { return Spawn(MakeCoinTemplate(content()), at); }
  GameObject& SpawnBarrel(Vec3 at) { return Spawn(MakeBarrelTemplate(content()), at, Quat::Euler(0, 90, 0)); }

  // Starts play and keeps the lane empty: the spawner stops and its first enemy is removed, so only
  // what a test makes is in the field.
  void StartQuietPlay() {
    GameManager::Instance(engine)->StartGame();
    EnemyManager* em = EnemyManager::Instance(engine);
    em->StopAllRoutines();
    for (const Ref<Enemy>& enemy : em->enemies)
      if (Enemy* e = enemy.Get()) engine.DestroyImmediate(e->gameObject());
    em->enemies.clear();
  }

  // A recording enemy with sphere shapes of radius 0.5 at `at` (and further ones at the offsets).
  FakeEnemy& MakeEnemy(Vec3 at, int layer, const std::vector<Vec3>& extraShapes = {}) {
    GameObject& o = engine.CreateObject("FakeEnemy");
    o.SetActive(false);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    FakeEnemy& enemy = o.AddComponent<FakeEnemy>();
    o.AddComponent<SphereCollider>(0.5f);
    for (Vec3 offset : extraShapes) o.AddComponent<SphereCollider>(0.5f, offset);
    o.SetActive(true);
    return enemy;
  }

  [[nodiscard]] float Coins() { return engine.store().GetFloat("Money", 0); }
};

}  // namespace hs::game::testing
