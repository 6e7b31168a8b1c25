// What the player sees: the HUD's rectangles and covers, where a point lies against the screen and
// the HUD, and the field objects of the real level scene as the main camera projects them.
#include "game/views/on_screen.h"

#include <gtest/gtest.h>

#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/field/coin.h"
#include "game/hud/ui_manager.h"
#include "game/scenes/field_templates.h"
#include "platform/camera/camera.h"
#include "platform/effects/cutout_mask.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

// ---- HUD rectangles on a bare canvas ------------------------------------------------------------

class HudLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreenSize(540, 960);  // canvas units are half a pixel here
    GameObject& c = engine.CreateObject("HUD");
    c.AddComponent<RectTransform>().StretchToParent();
    c.AddComponent<Canvas>();
    canvas = &c.transform();
  }
  RectTransform& Element(const char* name, Vec2 at, Vec2 size) {
    RectTransform& rt = CreateUIObject(engine, name, canvas);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return rt;
  }
  Image& AddImage(const char* name, Vec2 at, Vec2 size) {
    return Element(name, at, size).gameObject().AddComponent<Image>(UISystem::Install(engine).sprites().Add("panel"));
  }
  std::vector<std::string> Names(const HudLayout& layout) {
    std::vector<std::string> out;
    for (const HudRect& r : layout.rects) out.emplace_back(r.name);
    return out;
  }

  Engine engine;
  Transform* canvas = nullptr;
};

TEST_F(HudLayoutTest, ListsWhatIsDrawnInScreenPixelsBackToFront) {
  AddImage("Panel", {100, 40}, {400, 200});
  Element("Caption", {120, 60}, {200, 80}).gameObject().AddComponent<Label>("WAVE 1");
  AddImage("Faded", {0, 400}, {100, 100}).SetAlpha(0.02f);                    // nearly transparent
  Element("Empty", {0, 600}, {300, 100}).gameObject().AddComponent<Label>("");  // a label with no text
  AddImage("Hidden", {0, 800}, {100, 100}).gameObject().SetActive(false);
  AddImage("Off", {0, 900}, {100, 100}).SetEnabled(false);
  AddImage("Outside", {1200, 0}, {100, 100});  // entirely off the screen

  const HudLayout layout = ReadHudLayout(engine);
  EXPECT_EQ(Names(layout), (std::vector<std::string>{"Panel", "Caption"}));
  EXPECT_FALSE(layout.covered);
  ASSERT_EQ(layout.rects.size(), 2u);
  EXPECT_EQ(layout.rects[0].rect, (Rect{50, 20, 200, 100}));
  // The backmost rectangle is the one a point is reported under.
  EXPECT_EQ(layout.Under({70, 40}), std::optional<size_t>(0));
  EXPECT_EQ(layout.Under({300, 40}), std::nullopt);
}

TEST_F(HudLayoutTest, AFullScreenDimOrATutorialCoverIsACoverNotARectangle) {
  AddImage("Panel", {0, 0}, {300, 100});
  Image& dim = AddImage("Dim", {0, 0}, {1080, 1920});
  EXPECT_TRUE(ReadHudLayout(engine).covered);
  EXPECT_EQ(Names(ReadHudLayout(engine)), (std::vector<std::string>{"Panel"}));

  dim.gameObject().SetActive(false);
  EXPECT_FALSE(ReadHudLayout(engine).covered);
  AddImage("Big", {0, 0}, {1080, 1400});  // 73 % of the screen: a large panel, still a rectangle
  EXPECT_FALSE(ReadHudLayout(engine).covered);

  GameObject& tutorial = engine.CreateObject("Tutorial");
  tutorial.AddComponent<CutoutMask>();
  EXPECT_TRUE(ReadHudLayout(engine).covered);
  tutorial.SetActive(false);
  EXPECT_FALSE(ReadHudLayout(engine).covered);
}

// ---- a point against the screen and the HUD -------------------------------------------------------

TEST(PlaceOnScreenTest, EdgesBehindTheCameraAndTheHud) {
  HudLayout hud;
  hud.rects.push_back({nullptr, "Band", Rect{0, 0, 1080, 150}});
  const Vec2 screen{1080, 1920};
  struct Case {
    Vec2 point;
    float depth;
    Placement want;
  };
  const Case cases[] = {
      {{540, 900}, 20, Placement::Visible},
      {{540, 900}, -20, Placement::OffScreen},  // behind the camera
      {{-1, 900}, 20, Placement::OffScreen},
      {{0, 900}, 20, Placement::Visible},  // the left and top edges are on screen
      {{1080, 900}, 20, Placement::OffScreen},  // the right and bottom ones are not
      {{1079.5f, 1919.5f}, 20, Placement::Visible},
      {{540, 1920}, 20, Placement::OffScreen},
      {{540, -5}, 20, Placement::OffScreen},  // above the screen, not "under the band"
      {{540, 149}, 20, Placement::UnderHud},
      {{540, 150}, 20, Placement::Visible},
  };
  for (const Case& c : cases) {
    std::optional<size_t> under;
    EXPECT_EQ(PlaceOnScreen(c.point, c.depth, screen, hud, &under), c.want) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(under.has_value(), c.want == Placement::UnderHud);
  }
}

// ---- the field objects of the level scene -------------------------------------------------------

class LookAtScreenTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    GameManager::Instance(engine)->StartGame();
    Step(2);
    camera = Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
  }
  GameObject& MakeCoin(Vec3 at) {
    GameObject& coin = engine.Instantiate(*MakeCoinTemplate(*testing::RepositoryContent()), at, Quat::Identity());
    Step();
    return coin;
  }
  const FieldObjectView* Find(const ScreenView& view, const GameObject& o) {
    for (const FieldObjectView& v : view.objects)
      if (v.object.Get() == &o) return &v;
    return nullptr;
  }
  Camera* camera = nullptr;
};

TEST_F(LookAtScreenTest, ACoinShowsWhereTheMainCameraProjectsIt) {
  GameObject& coin = MakeCoin({2, 3, 20});
  const ScreenView view = LookAtScreen(engine);
  const FieldObjectView* v = Find(view, coin);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, FieldKind::Coin);
  const Vec3 expected = camera->WorldToScreenPoint(coin.transform().position());
  EXPECT_NEAR(v->screen.x, expected.x, 1e-3);
  EXPECT_NEAR(v->screen.y, expected.y, 1e-3);
  EXPECT_GT(v->depth, 0);
  EXPECT_EQ(v->placement, PlaceOnScreen(v->screen, v->depth, view.screenSize, view.hud));
  EXPECT_FALSE(v->beyondSpawnLine);
  EXPECT_FALSE(v->tapped);
}

TEST_F(LookAtScreenTest, ObjectsPastTheSpawnLineAreFlagged) {
  const int range = engine.FindObjectOfType<Level>()->range;
  GameObject& near = MakeCoin({0, 3, static_cast<float>(range)});
  GameObject& far = MakeCoin({0, 3, static_cast<float>(range) + 0.5f});
  const ScreenView view = LookAtScreen(engine);
  EXPECT_FALSE(Find(view, near)->beyondSpawnLine);
  EXPECT_TRUE(Find(view, far)->beyondSpawnLine);
}

TEST_F(LookAtScreenTest, ATappedCoinIsArrivingOnceInsideTheCoinPanel) {
  GameObject& coin = MakeCoin({0, 3, 15});
  coin.GetComponent<Coin>()->Touch();
  Step();
  const ScreenView early = LookAtScreen(engine);
  ASSERT_NE(Find(early, coin), nullptr);
  EXPECT_TRUE(Find(early, coin)->tapped);
  EXPECT_FALSE(Find(early, coin)->arriving);

  // Just before the end of its flight it is over the coin icon.
  StepSeconds(Coin::kFlightSeconds - 0.05);
  const ScreenView late = LookAtScreen(engine);
  const FieldObjectView* v = Find(late, coin);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->arriving);
  const Rect icon = UIManager::Instance(engine)->coinIcon->gameObject().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(v->screen.x, icon.center().x, icon.w);
  EXPECT_NEAR(v->screen.y, icon.center().y, icon.h);
}

TEST_F(LookAtScreenTest, EnemiesAreSeenByTheMiddleOfTheirBodyUntilTheyDie) {
  EnemyManager* m = EnemyManager::Instance(engine);
  StepSeconds(4);  // the first enemies of the wave walk in
  ASSERT_FALSE(m->enemies.empty());
  Enemy* enemy = m->enemies.front().Get();
  const ScreenView alive = LookAtScreen(engine);
  const FieldObjectView* v = Find(alive, enemy->gameObject());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->kind, FieldKind::Enemy);
  EXPECT_GT(v->world.y, enemy->transform().position().y + 0.5f);  // above the feet
  EXPECT_LT(v->world.y, enemy->transform().position().y + 2.0f);  // below the head

  enemy->DecreaseHealth(1e6f);
  const ScreenView dead = LookAtScreen(engine);
  EXPECT_EQ(Find(dead, enemy->gameObject()), nullptr);
}

TEST_F(LookAtScreenTest, WithoutAMainCameraEverythingIsOffScreen) {
  GameObject& coin = MakeCoin({0, 3, 15});
  camera->gameObject().SetActive(false);
  const ScreenView view = LookAtScreen(engine);
  const FieldObjectView* v = Find(view, coin);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->placement, Placement::OffScreen);
}

}  // namespace
}  // namespace hs::game
