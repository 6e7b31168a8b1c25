// test_enemy.h: an inert enemy for the shooters' tests: it stands where it is put, keeps the balls
// it is handed where they are, and records every hand-over.
#pragma once

#include <string_view>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/ball.h"

namespace hs::game::testing {

class TestEnemy final : public Enemy {
 public:
  struct HandOver {
    Ref<Transform> ball;
    float damage;
    float time;
    bool isBomb;
    bool isFire;
    bool ricochet;  // the ball's flag at the hand-over
    Vec3 from;      // where the ball was
  };
  std::vector<HandOver> handOvers;

  [[nodiscard]] std::string_view KindName() const noexcept override { return "TestEnemy"; }
  void GetDamage(Transform& ball, float damage, float _time, bool isBomb, bool isFire) override {
    const Ball* b = ball.gameObject().GetComponent<Ball>();
    handOvers.push_back({Ref<Transform>(&ball), damage, _time, isBomb, isFire, b && b->isRicochet, ball.position()});
  }
  // No walk, no wave health, no freeze subscription: it stays exactly as the test made it.
  void OnCreate() override {}
  void OnStart() override {}
  void Update() override {}

 protected:
  void FreezeTime(bool /*enable*/) override {}
};

// A test enemy at `position`, appended to the registry.
inline TestEnemy& AddEnemy(Engine& engine, Vec3 position, const char* name = "TestEnemy") {
  GameObject& o = engine.CreateObject(name);
  o.transform().SetPosition(position);
  TestEnemy& e = o.AddComponent<TestEnemy>();
  EnemyManager::Instance(engine)->enemies.emplace_back(&e);
  return e;
}

}  // namespace hs::game::testing
