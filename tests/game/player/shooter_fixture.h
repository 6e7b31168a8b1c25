// shooter_fixture.h: a bare engine with the three skill bars, a SkillManager, the three ball
// templates and test enemies: enough to show a shooter and watch what it does, without a level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/audio_manager.h"
#include "game/enemies/ball.h"
#include "game/player/basket_player.h"
#include "game/core/upgrade_manager.h"
#include "game/skills/skill_bar.h"
#include "game/skills/skill_manager.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/image.h"
#include "tests/game/player/test_enemy.h"

namespace hs::game::testing {

class ShooterFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  void SetUp() override {
    GameObject& row = engine.CreateObject("Bars");
    std::vector<Ref<SkillBar>> bars;
    for (const char* name : {"NormalBar", "FireBar", "BombBar"}) {
      GameObject& o = engine.CreateObject(name, &row.transform());
      o.AddComponent<Image>().SetEnabled(false);
      SkillBar& bar = o.AddComponent<SkillBar>();
      bar.fill = engine.CreateObject("Fill", &o.transform()).AddComponent<Image>();
      Image& icon = engine.CreateObject("Icon", &o.transform()).AddComponent<Image>();
      icon.SetEnabled(false);
      bar.skillImage = icon;
      bar.needTime = 2;
      bars.emplace_back(&bar);
    }
    skills = &engine.CreateObject("SkillManager").AddComponent<SkillManager>();
    skills->SetSkillBars(bars);
    for (int kind = 0; kind < 3; ++kind) {
      auto tpl = std::make_shared<SpawnTemplate>();
      tpl->name = "Ball" + std::to_string(kind);
      tpl->scale = {0.5f, 0.5f, 0.5f};
      tpl->build = [kind](GameObject& root) { root.AddComponent<Ball>().SetKind(kind == 2, kind == 1); };
      balls.push_back(tpl);
    }
  }

  // A hidden shooter of kind T at `position`, facing +z, with its hand 1 unit up.
  template <class T>
  T& MakeShooter(Player::BallType type, Vec3 position = {0, 0, 0}, float damage = 20) {
    GameObject& o = engine.CreateObject("Shooter");
    o.transform().SetPosition(position);
    GameObject& hand = engine.CreateObject("Hand", &o.transform());
    hand.transform().SetLocalPosition({0, 1, 0});
    o.SetActive(false);
    T& s = o.AddComponent<T>();
    s.ballType = type;
    s.ballDamage = damage;
    s.rotationSpeed = 5;
    s.spawnPoint = Ref<Transform>(&hand.transform());
    s.ballPrefab = balls;
    return s;
  }
  // Shows the shooter and lets its grow-in finish.
  void Show(Player& p) {
    p.gameObject().SetActive(true);
    Step(40);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  [[nodiscard]] SkillBar& bar(int i) const { return *skills->skillBar(i); }
  [[nodiscard]] std::vector<Ball*> LiveBalls() const { return engine.FindObjectsOfType<Ball>(); }

  Engine engine;
  SkillManager* skills = nullptr;
  std::vector<TemplateRef> balls;
};

}  // namespace hs::game::testing
