/*
 * Turns key presses and scripted calls into damage on registered enemies. The kill key goes
 * straight to each enemy's DecreaseHealth, while the bomb key, the fire key and ThrowAtFirst all
 * meet in ThrowBall, which builds a ball object and passes it to the target's GetDamage. Nothing
 * is kept between frames: targets are read from the EnemyManager registry at each use.
 */
#include "game/enemies/enemy_developer_keys.h"

#include <vector>

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/ball.h"
#include "platform/visual/mesh_renderer.h"

namespace hs::game {

void EnemyDeveloperKeys::Update() {
  const Input& input = engine().input();
  EnemyManager* manager = EnemyManager::Instance(engine());
  if (!manager) return;
  if (input.GetKeyDown(Key::K)) {
    const std::vector<Ref<Enemy>> registered = manager->enemies;  // deaths leave the registry
    // An enemy at zero health or below that is not yet marked dead takes 1, so the amount passed
    // stays positive.
    for (const Ref<Enemy>& e : registered)
      if (Enemy* enemy = e.Get(); enemy && !enemy->isDie) enemy->DecreaseHealth(enemy->health > 0 ? enemy->health : 1);
  }
  const bool bomb = input.GetKeyDown(Key::B);
  const bool fire = input.GetKeyDown(Key::F);
  // Read after the kill key, so a K in the same frame has already acted on the registry. B and F
  // together throw two balls at the same enemy.
  if ((bomb || fire) && !manager->enemies.empty()) {
    if (Enemy* first = manager->enemies.front().Get()) {
      if (bomb) ThrowBall(*first, kBombDamage, true, false);
      if (fire) ThrowBall(*first, kFireDamage, false, true);
    }
  }
}

void EnemyDeveloperKeys::ThrowBall(Enemy& target, float damage, bool isBomb, bool isFire, bool ricochet,
                                   Enemy* second) {
  Engine& engine = target.engine();
  const Transform* wall = FindWallTarget(engine);
  // Without a wall target the ball starts 1.5 above the world origin.
  const Vec3 from = (wall ? wall->position() : Vec3{}) + Vec3{0, 1.5f, 0};
  GameObject& ball = engine.CreateObject("DeveloperBall");
  ball.transform().SetPosition(from);
  ball.AddComponent<MeshRenderer>(MeshShape::Ball, Vec3{0.6f, 0.6f, 0.6f},
                                  isBomb ? Color{0.15f, 0.15f, 0.15f} : (isFire ? Color{1, 0.35f, 0} : Color{1, 0.5f, 0.1f}));
  Ball& thrown = ball.AddComponent<Ball>();
  thrown.SetKind(isBomb, isFire);  // a ricochet hands the same kind of ball on
  // Nothing to fly on to: the only enemy treats the ball as a plain one, as for a shooter's ball.
  thrown.isRicochet = ricochet && second && second != &target;
  // In seconds: a target 70 units away gives 70 x 0.02 / 1.4 = 1.
  const float flight = Distance(from, target.transform().position()) * 0.02f / kSpeedFactor;
  Trace& trace = engine.trace();
  if (trace.enabled())
    trace.Emit("developerBall", {{"id", target.spawnId},
                                 {"damage", damage},
                                 {"time", flight},
                                 {"bomb", isBomb},
                                 {"fire", isFire},
                                 {"ricochet", thrown.isRicochet}});
  target.GetDamage(ball.transform(), damage, flight, isBomb, isFire);
  if (thrown.isRicochet) thrown.RicochetTo(Ref<Enemy>(second), flight, kSpeedFactor, damage);
}

bool EnemyDeveloperKeys::ThrowAtFirst(Engine& engine, float damage, bool isBomb, bool isFire, bool ricochet) {
  EnemyManager* manager = EnemyManager::Existing(engine);
  if (!manager) return false;
  std::vector<Enemy*> living;
  // References that no longer resolve are skipped, so an expired first entry makes the next enemy
  // the target.
  for (const Ref<Enemy>& e : manager->enemies)
    if (Enemy* enemy = e.Get()) living.push_back(enemy);
  if (living.empty()) return false;
  ThrowBall(*living[0], damage, isBomb, isFire, ricochet, living.size() > 1 ? living[1] : nullptr);
  return true;
}

}  // namespace hs::game
