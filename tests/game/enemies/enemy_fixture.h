// enemy_fixture.h: the level scene with enemies made from the repository's templates, and balls
// handed to them as a shooter's ball would be.
#pragma once

#include <string_view>

#include "game/content/enemy_content.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/scenes/enemy_templates.h"
#include "game/hud/ui_manager.h"
#include "game/enemies/ball.h"
#include "platform/animation/animator.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game::testing {

class EnemyFixture : public GameFixture {
 protected:
  // Level index 2 (no tutorial), upgrades already shown once.
  void SetUp() override {
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    manager = EnemyManager::Instance(engine);
    ui = UIManager::Instance(engine);
  }

  [[nodiscard]] const GameContent& content() const { return *RepositoryContent(); }
  [[nodiscard]] const EnemyTemplateDef& Def(std::string_view name) const {
    return *content().enemies->FindTemplate(name);
  }

  // An enemy of the named template at `at`, facing the wall like a spawned one, in the registry
  // unless told otherwise. Its first frame has not run yet.
  template <class Kind = Enemy>
  Kind& Make(std::string_view name, Vec3 at, bool registered = true) {
    TemplateRef tpl = MakeEnemyTemplate(content(), Def(name));
    GameObject& o = engine.Instantiate(*tpl, at, Quat::Euler(0, 180, 0));
    Enemy* e = o.GetComponent<Enemy>();
    if (registered) manager->enemies.emplace_back(e);
    return *dynamic_cast<Kind*>(e);
  }

  // A shooter's ball at `at`.
  Transform& MakeBall(Vec3 at, bool ricochet = false) {
    GameObject& b = engine.CreateObject("TestBall");
    b.transform().SetPosition(at);
    b.AddComponent<Ball>().isRicochet = ricochet;
    return b.transform();
  }

  [[nodiscard]] float wallZ() const { return FindWallTarget(const_cast<Engine&>(engine))->position().z; }
  [[nodiscard]] static Animator& AnimatorOf(const Enemy& e) { return *e.animator.Get(); }

  // Trace lines with this event, from line `from` on.
  [[nodiscard]] int Count(std::string_view ev, size_t from = 0) const {
    const std::string needle = "\"ev\":\"" + std::string(ev) + "\"";
    int n = 0;
    for (size_t i = from; i < trace.size(); ++i) n += trace[i].find(needle) != std::string::npos ? 1 : 0;
    return n;
  }
  // Index of the first trace line from `from` holding every needle, or -1.
  [[nodiscard]] int Find(std::initializer_list<std::string_view> needles, size_t from = 0) const {
    for (size_t i = from; i < trace.size(); ++i) {
      bool all = true;
      for (std::string_view n : needles) all = all && trace[i].find(n) != std::string::npos;
      if (all) return static_cast<int>(i);
    }
    return -1;
  }
  [[nodiscard]] size_t played(std::string_view clip) {
    size_t n = 0;
    for (const PlayedSound& s : sounds().played()) n += s.clip == clip ? 1 : 0;
    return n;
  }

  EnemyManager* manager = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace hs::game::testing
