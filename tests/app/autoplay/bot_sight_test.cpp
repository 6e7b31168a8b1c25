// What the bots see, read off a real level scene: a thing in the open field is seen where the
// camera shows it; one off screen, one flying to the HUD or one under a HUD element that takes taps
// is not, while one under a decoration that lets taps through (a ring, a line of text) still is. The
// kinds of the things, and the buttons a tap would reach.
#include "app/autoplay/bot_sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/field/coin.h"
#include "game/scenes/field_templates.h"
#include "game/views/on_screen.h"
#include "platform/camera/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "tests/game/support/game_fixture.h"

namespace hs::autoplay {
namespace {

class ScreenReading : public game::testing::GameFixture {
 protected:
  void SetUp() override {
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
  }
  void StartPlay() {
    game::GameManager::Instance(engine)->StartGame();
    Step(2);
  }
  GameObject& Make(const TemplateRef& what, Vec3 at) {
    GameObject& o = engine.Instantiate(*what, at, Quat::Identity());
    Step();
    return o;
  }
  Vec2 ScreenOf(const GameObject& o) {
    const Vec3 s = Camera::Main(engine)->WorldToScreenPoint(o.transform().position());
    return {s.x, s.y};
  }
  // An element of a canvas of the test's own, over the HUD, at a rectangle of screen pixels (the
  // screen is 1080 x 1920: a canvas unit is a pixel).
  GameObject& Overlay(const char* name, Rect r) {
    if (!overlay_) {
      GameObject& c = engine.CreateObject("Overlay");
      c.AddComponent<RectTransform>().StretchToParent();
      c.AddComponent<Canvas>();
      overlay_ = &c.transform();
    }
    RectTransform& rt = CreateUIObject(engine, name, overlay_);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({r.x, r.y});
    rt.SetSizeDelta({r.w, r.h});
    return rt.gameObject();
  }
  Image& OverlayImage(const char* name, Rect r) {
    return Overlay(name, r).AddComponent<Image>(UISystem::Install(engine).sprites().Add("panel"));
  }
  static std::optional<game::Placement> PlacementOf(const game::ScreenView& field, const GameObject& o) {
    for (const game::FieldObjectView& v : field.objects)
      if (v.object.Get() == &o) return v.placement;
    return std::nullopt;
  }
  static const SeenThing* Find(const ScreenView& view, const GameObject& o) {
    for (const SeenThing& t : view.things)
      if (t.id == o.id().Key()) return &t;
    return nullptr;
  }

  Transform* overlay_ = nullptr;
};

enum class Over { Nothing, Panel, Ring, Text };

TEST_F(ScreenReading, AThingIsSeenUnlessOffScreenFlyingOrUnderAnElementThatTakesTaps) {
  StartPlay();
  struct Case {
    const char* name;
    Vec3 at;
    Over over;
    bool flying;
    game::Placement placement;  // where the game's own view puts it (the case's premise)
    bool seen;
  };
  const Case cases[] = {
      {"open field", {0, 3, 20}, Over::Nothing, false, game::Placement::Visible, true},
      {"off screen", {60, 3, 20}, Over::Nothing, false, game::Placement::OffScreen, false},
      {"under a panel", {-3, 3, 14}, Over::Panel, false, game::Placement::UnderHud, false},
      {"under a ring that lets taps through", {3, 3, 14}, Over::Ring, false, game::Placement::UnderHud, true},
      {"under a line of text", {-3, 3, 26}, Over::Text, false, game::Placement::UnderHud, true},
      {"flying to the coin panel", {3, 3, 26}, Over::Nothing, true, game::Placement::Visible, false},
  };
  const TemplateRef coinTemplate = game::MakeCoinTemplate(*game::testing::RepositoryContent());
  std::vector<GameObject*> coins;
  for (const Case& c : cases) {
    GameObject& coin = Make(coinTemplate, c.at);
    coins.push_back(&coin);
    const Vec2 s = ScreenOf(coin);
    const Rect around{s.x - 30, s.y - 30, 60, 60};
    if (c.over == Over::Panel) OverlayImage("Panel", around);
    if (c.over == Over::Ring) OverlayImage("Ring", around).SetRaycastTarget(false);
    if (c.over == Over::Text) Overlay("Caption", around).AddComponent<Label>("WAVE 2");
  }
  for (size_t i = 0; i < std::size(cases); ++i)
    if (cases[i].flying) coins[i]->GetComponent<game::Coin>()->Touch();
  Step();

  const game::ScreenView field = game::LookAtScreen(engine);
  const ScreenView view = ScreenReader(engine).Look();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlacementOf(field, *coins[i]), c.placement) << "the case does not stand as meant";
    const SeenThing* seen = Find(view, *coins[i]);
    EXPECT_EQ(seen != nullptr, c.seen);
    if (!seen) continue;
    EXPECT_EQ(seen->kind, SeenThing::Kind::Coin);
    const Vec2 s = ScreenOf(*coins[i]);
    EXPECT_NEAR(seen->at.x, s.x, 0.5f);
    EXPECT_NEAR(seen->at.y, s.y, 0.5f);
    EXPECT_TRUE(seen->rect.Contains(seen->at)) << "a tap at its centre reaches it";
    const float wallZ = engine.FindObjectOfType<game::Level>()->wallTransform->position().z;
    EXPECT_NEAR(seen->wallDistance, std::fabs(coins[i]->transform().position().z - wallZ), 1e-3f);
  }
}

TEST_F(ScreenReading, EnemiesAndBarrelsAreSeenAsWhatTheyAre) {
  StartPlay();
  StepSeconds(4);  // the first enemies of the wave walk in
  GameObject& barrel = Make(game::MakeBarrelTemplate(*game::testing::RepositoryContent()), {0, 1, 16});
  const ScreenView view = ScreenReader(engine).Look();
  const SeenThing* b = Find(view, barrel);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, SeenThing::Kind::Barrel);
  const auto& enemies = game::EnemyManager::Instance(engine)->enemies;
  ASSERT_FALSE(enemies.empty());
  const SeenThing* e = Find(view, enemies.front()->gameObject());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, SeenThing::Kind::Enemy);
}

TEST_F(ScreenReading, AButtonIsThereForTheFingerUntilSomethingCoversIt) {
  const ScreenView menu = ScreenReader(engine).Look();
  const SeenButton* start = menu.Button("HUD/StartButton");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->interactable);
  const Rect r = start->rect;
  OverlayImage("Cover", {r.x - 10, r.y - 10, r.w + 20, r.h + 20});
  const ScreenView covered = ScreenReader(engine).Look();
  EXPECT_EQ(covered.Button("HUD/StartButton"), nullptr);
}

}  // namespace
}  // namespace hs::autoplay
