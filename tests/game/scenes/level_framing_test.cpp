// Every level's camera frames its whole lane inside the screen area the HUD leaves free, on the
// screen shapes of phones held upright (9:16 to 9:21): the lane's edges at the wall, the three
// shooters, the spawn line with enemies on both ends of it, and coins dropped in reach. Enemies at
// the spawn line stay big enough to read. And the result panels dim the whole HUD.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/core/character_control.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/player.h"
#include "game/enemies/enemy_manager.h"
#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "game/hud/ui_manager.h"
#include "game/scenes/field_templates.h"
#include "game/views/on_screen.h"
#include "platform/camera/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

struct Screen {
  int width, height;
  const char* name;
};
constexpr Screen kScreens[] = {{1080, 1920, "9:16"}, {1170, 2532, "9:19.5"}, {1080, 2520, "9:21"}};

// An enemy at the spawn line must stand at least this share of the screen's width tall.
constexpr float kLeastEnemyHeight = 0.037f;  // 40 pixels of a 1080-wide screen
constexpr float kEnemyHeight = 2.2f;
constexpr float kShooterHeight = 2.4f;
constexpr float kLaneHalfWidth = 11;
constexpr float kCoinDropHeight = 4;   // above the spot where an enemy dies
constexpr float kShooterReach = 45;    // the shorter of the two shooter kinds' reach, from the wall

struct LevelCase {
  bool random;  // from the random pool
  size_t index;
};

class LevelFramingTest : public testing::GameFixture,
                         public ::testing::WithParamInterface<std::tuple<LevelCase, Screen>> {
 protected:
  // Plays the level at stored index 2 (no tutorial, no reminder); a level of the random pool is
  // put in that place of a copy of the content.
  void SetUp() override {
    const LevelCase c = std::get<0>(GetParam());
    const Screen screen = std::get<1>(GetParam());
    auto content = std::make_shared<GameContent>(*testing::RepositoryContent());
    if (c.random) content->levels[2] = content->randomLevels[c.index];
    else std::swap(content->levels[2], content->levels[c.index]);
    def = (c.random ? content->randomLevels : content->levels)[c.random ? c.index : 2];
    Install(content);
    engine.input().SetScreenSize(screen.width, screen.height);
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    ASSERT_TRUE(ClickButton(engine, "StartButton"));  // which also puts the upgrade buttons away
    // Everything of the play HUD that can show: all three shooters, so all three skill bars.
    CharacterControl* roster = engine.FindObjectOfType<Level>()->characterControl.Get();
    for (int i = 0; i < 3; ++i) roster->Show(i);
    Step(2);
  }

  [[nodiscard]] std::string Where(const char* what, Vec3 p, const Screen& s) const {
    return std::string(what) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ") of " + def.name + " on " + s.name;
  }

  void ExpectVisible(const char* what, Vec3 world, const Screen& s) {
    const Camera* camera = Camera::Main(engine);
    const Vec3 p = camera->WorldToScreenPoint(world);
    const HudLayout hud = ReadHudLayout(engine);
    std::optional<size_t> under;
    const Placement placement =
        PlaceOnScreen({p.x, p.y}, p.z, {static_cast<float>(s.width), static_cast<float>(s.height)}, hud, &under);
    EXPECT_EQ(placement, Placement::Visible)
        << Where(what, world, s) << " shows at (" << p.x << ", " << p.y << ")"
        << (under ? " under " + std::string(hud.rects[*under].name) : std::string());
  }

  // Makes the object at a spot, taps where it shows and gives whether the tap reached it.
  // A barrel that was reached is gone at the end of the tap's frame, hence the handle.
  bool TapReaches(const TemplateRef& tpl, Vec3 at, Quat turn, const std::function<bool(const Ref<GameObject>&)>& taken) {
    const Ref<GameObject> o(&engine.Instantiate(*tpl, at, turn));
    Step();
    const Vec3 p = Camera::Main(engine)->WorldToScreenPoint(o->transform().position());
    engine.input().QueuePointerDown({p.x, p.y});
    Step();
    engine.input().QueuePointerUp({p.x, p.y});
    const bool reached = taken(o);
    StepSeconds(1);  // a tapped coin's flight is over before the next tap, so it cannot catch that one
    return reached;
  }

  LevelDef def;
};

TEST_P(LevelFramingTest, TheWholeLaneShowsBetweenTheHudsParts) {
  const Screen s = std::get<1>(GetParam());
  {
    const float wall = engine.FindObjectOfType<Level>()->wallTransform->position().z;
    const auto range = static_cast<float>(def.range);
    for (float x : {-kLaneHalfWidth, kLaneHalfWidth}) ExpectVisible("lane edge at the wall", {x, 0, wall}, s);
    for (float x : {EnemyManager::kSpawnMinX, EnemyManager::kSpawnMaxX}) {
      ExpectVisible("enemy at the wall", {x, kEnemyHeight, wall + 0.5f}, s);
      ExpectVisible("enemy's feet on the spawn line", {x, 0, range}, s);
      ExpectVisible("enemy's head on the spawn line", {x, kEnemyHeight, range}, s);
      ExpectVisible("barrel on the spawn line", {x, EnemyManager::kBarrelHeight, range}, s);
      ExpectVisible("coin dropped at the far end of reach", {x, kCoinDropHeight, wall + kShooterReach}, s);
    }
    for (const Ref<Player>& p : engine.FindObjectOfType<Level>()->characterControl->characters) {
      const Vec3 feet = p->transform().position();
      ExpectVisible("shooter's feet", feet, s);
      ExpectVisible("shooter's head", feet + Vec3{0, kShooterHeight, 0}, s);
    }
    const Camera* camera = Camera::Main(engine);
    const float tall = camera->WorldToScreenPoint({0, 0, range}).y - camera->WorldToScreenPoint({0, kEnemyHeight, range}).y;
    EXPECT_GE(tall, kLeastEnemyHeight * static_cast<float>(s.width)) << "an enemy on the spawn line of " << def.name;
  }
}

TEST_P(LevelFramingTest, CoinsAndBarrelsCanBeTappedAllOverTheLane) {
  // The tap's ray reaches only so far: the far corners of the lane must be within it.
  const float wall = engine.FindObjectOfType<Level>()->wallTransform->position().z;
  const auto range = static_cast<float>(def.range);
  const auto content = testing::RepositoryContent();
  const auto coinTaken = [](const Ref<GameObject>& o) { return o && o->GetComponent<Coin>()->IsTouched(); };
  const auto barrelTaken = [](const Ref<GameObject>& o) { return !o || o->GetComponent<Barrel>()->IsExploded(); };
  for (float x : {EnemyManager::kSpawnMinX, EnemyManager::kSpawnMaxX}) {
    EXPECT_TRUE(TapReaches(MakeCoinTemplate(*content), {x, kCoinDropHeight, range}, Quat::Identity(), coinTaken))
        << "a coin on the spawn line of " << def.name << " at x = " << x;
    EXPECT_TRUE(TapReaches(MakeCoinTemplate(*content), {x, kCoinDropHeight, wall + 2}, Quat::Identity(), coinTaken))
        << "a coin at the wall of " << def.name << " at x = " << x;
    EXPECT_TRUE(TapReaches(MakeBarrelTemplate(*content), {x, EnemyManager::kBarrelHeight, range},
                           Quat::Euler(0, 90, 0), barrelTaken))
        << "a barrel on the spawn line of " << def.name << " at x = " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelFramingTest,
                         ::testing::Combine(::testing::Values(LevelCase{false, 0}, LevelCase{false, 1},
                                                              LevelCase{false, 2}, LevelCase{false, 3},
                                                              LevelCase{false, 4}, LevelCase{true, 0},
                                                              LevelCase{true, 1}, LevelCase{true, 2}),
                                            ::testing::ValuesIn(kScreens)),
                         [](const ::testing::TestParamInfo<std::tuple<LevelCase, Screen>>& p) {
                           const LevelCase c = std::get<0>(p.param);
                           const Screen s = std::get<1>(p.param);
                           return std::string(c.random ? "Random" : "Designed") + std::to_string(c.index + 1) + "_" +
                                  std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

// ---- the result panels over the HUD ---------------------------------------------------------------

class ResultDimTest : public testing::GameFixture {};

TEST_F(ResultDimTest, AResultPanelsDimDrawsOverEveryOtherPartOfTheHud) {
  engine.store().SetInt("level", 2);
  engine.store().SetInt("FirstAttemp", 1);
  LoadLevel();
  ASSERT_TRUE(ClickButton(engine, "StartButton"));
  CharacterControl* roster = engine.FindObjectOfType<Level>()->characterControl.Get();
  for (int i = 0; i < 3; ++i) roster->Show(i);
  Step(2);
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "success panel" : "fail panel");
    UIManager* ui = UIManager::Instance(engine);
    GameObject* panel = won ? ui->successPanel.Get() : ui->failPanel.Get();
    panel->SetActive(true);
    Step();
    const Graphic* dim = panel->GetComponent<Graphic>();
    ASSERT_NE(dim, nullptr);
    const std::vector<Graphic*> order = UISystem::Install(engine).DrawOrder();
    bool dimmed = false;
    for (const Graphic* g : order) {
      if (g == dim) dimmed = true;
      const bool ofPanel = g->transform().IsChildOf(panel->transform());
      const bool tutorial = g->gameObject().Path().rfind("TutorialCanvas", 0) == 0;
      if (!ofPanel && !tutorial) {
        EXPECT_FALSE(dimmed) << g->gameObject().Path() << " draws over the dim";
      }
    }
    EXPECT_TRUE(dimmed);
    panel->SetActive(false);
  }
}

TEST_F(ResultDimTest, AResultPanelKeepsItsTitleLinesAndButtonInsideItsFrameOnEveryScreen) {
  engine.store().SetInt("level", 2);
  engine.store().SetInt("FirstAttemp", 1);
  LoadLevel();
  UIManager* ui = UIManager::Instance(engine);
  for (GameObject* panel : {ui->failPanel.Get(), ui->successPanel.Get()}) {
    panel->SetActive(true);
    Transform& root = panel->transform();
    for (const Screen& s : kScreens) {
      engine.input().SetScreenSize(s.width, s.height);  // layouts are worked out when asked
      const Rect frame = root.Find("Frame")->gameObject().GetComponent<RectTransform>()->ScreenRect();
      for (const char* part : {"Title", "TimeLine", "WaveLine", "EnemyLine", "GoldLine", "NextButton", "RetryButton"}) {
        const Transform* t = root.Find(part);
        if (!t) continue;
        const Rect r = t->gameObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.xMax() <= frame.xMax() && r.yMax() <= frame.yMax())
            << part << " of " << panel->name << " on " << s.name << " sticks out of the frame";
      }
    }
    panel->SetActive(false);
  }
}

}  // namespace
}  // namespace hs::game
