// What the player sees of the records: the menu's button (where it stands, when it is there), the
// records view, the success panel's card, and that none of them renumbers the game's objects.
#include "game/records/records_ui.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/records/record_keeper.h"
#include "game/views/on_screen.h"
#include "platform/camera/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

// The live object at a path of names from a root object ("HUD/RecordsView/Row1"), or null.
GameObject* AtPath(Engine& engine, std::string_view path) {
  size_t slash = path.find('/');
  GameObject* o = engine.FindObject(path.substr(0, slash));
  while (o && slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform& t = o->transform();
    o = nullptr;
    for (size_t c = 0; c < t.childCount() && !o; ++c)
      if (t.GetChild(c)->gameObject().name == name) o = &t.GetChild(c)->gameObject();
  }
  return o;
}

class RecordsUiTest : public FieldFixture {
 protected:
  [[nodiscard]] GameObject* At(std::string_view path) { return AtPath(engine, path); }
  [[nodiscard]] UISystem& ui() { return UISystem::Install(engine); }
  [[nodiscard]] std::string Text(std::string_view path) {
    GameObject* o = At(path);
    const Label* l = o ? o->GetComponent<Label>() : nullptr;
    return l ? l->text() : "<no label " + std::string(path) + ">";
  }
  [[nodiscard]] bool Shown(std::string_view path) {
    GameObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  void Store(std::initializer_list<std::pair<const char*, int>> values) {
    for (const auto& [key, value] : values) engine.store().SetInt(key, value);
  }
  void Win() {
    StartQuietPlay();
    UIManager::Instance(engine)->wavePanel->StopAllRoutines();
    GameManager::Instance(engine)->Success();
  }
};

// The button is a finger's size and stands clear of every HUD element, of the menu and of play, and
// of the lane: enemies (their middle) and dropped coins (4 up) on both edges, wall to spawn line.
TEST_F(RecordsUiTest, TheButtonKeepsOffTheHudAndTheLaneOnEveryScreen) {
  LoadAt(3, 500);  // the upgrade group shows, its buttons lit
  struct Screen {
    int width, height;
    Rect button{};
  };
  Screen screens[] = {{1080, 1920}, {1170, 2532}, {1080, 2520}};
  auto clear = [&](const Screen& s, const char* state) {
    const std::string where = std::to_string(s.width) + "x" + std::to_string(s.height) + " in " + state;
    const GameObject* button = At("HUD/RecordsButton");
    for (const HudRect& r : ReadHudLayout(engine).rects) {
      if (button && r.graphic->transform().IsChildOf(button->transform())) continue;  // its own disc, star, caption
      const Rect& b = s.button;
      const bool apart = b.xMax() <= r.rect.x || r.rect.xMax() <= b.x || b.yMax() <= r.rect.y || r.rect.yMax() <= b.y;
      EXPECT_TRUE(apart) << where << ": overlaps " << r.name;
    }
  };
  const float range = static_cast<float>(engine.FindObjectOfType<Level>()->range);
  for (Screen& s : screens) {
    engine.input().SetScreenSize(s.width, s.height);
    Step();  // the camera fits its view to the screen
    GameObject* button = At("HUD/RecordsButton");
    ASSERT_NE(button, nullptr);
    // The disc and its caption under it.
    Rect r = button->GetComponent<RectTransform>()->ScreenRect();
    const Rect caption = At("HUD/RecordsButton/Caption")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.w * 360 / static_cast<float>(s.width), 44.0f) << "a finger's width on a phone 360 CSS pixels wide";
    EXPECT_GE(r.h * 360 / static_cast<float>(s.width), 44.0f);
    const float x0 = std::min(r.x, caption.x), y0 = std::min(r.y, caption.y);
    r = {x0, y0, std::max(r.xMax(), caption.xMax()) - x0, std::max(r.yMax(), caption.yMax()) - y0};
    s.button = r;
    clear(s, "the menu");
    const Camera* camera = Camera::Main(engine);
    for (float z = 0; z <= range; z += 2.5f)
      for (float x : {-11.0f, 11.0f})
        for (float y : {1.1f, 4.0f}) {
          const Vec3 p = camera->WorldToScreenPoint({x, y, z});
          EXPECT_FALSE(r.Contains({p.x, p.y})) << s.width << "x" << s.height << " covers the lane at (" << x << ", " << y
                                               << ", " << z << ")";
        }
  }
  GameManager::Instance(engine)->StartGame();
  Step(30);  // the dial has grown in
  for (const Screen& s : screens) {
    engine.input().SetScreenSize(s.width, s.height);
    Step();
    clear(s, "play");
  }
}

TEST_F(RecordsUiTest, TheButtonAndTheViewAreThereOnlyWhileTheLevelWaitsInTheMenu) {
  LoadAt(2);
  ASSERT_TRUE(ClickButton(engine, "RecordsButton"));
  EXPECT_TRUE(Shown("HUD/RecordsView"));
  ASSERT_TRUE(ClickButton(engine, "RecordsClose"));
  EXPECT_EQ(At("HUD/RecordsView"), nullptr);
  ASSERT_TRUE(ClickButton(engine, "RecordsButton"));
  // N in the menu wins the level: the menu is over, and the view goes with the button.
  GameManager::Instance(engine)->Success();
  EXPECT_EQ(At("HUD/RecordsView"), nullptr);
  EXPECT_FALSE(ClickButton(engine, "RecordsButton"));

  LoadAt(2);
  ASSERT_NE(At("HUD/RecordsButton"), nullptr) << "every load of the menu has it";
  StartQuietPlay();
  EXPECT_FALSE(ClickButton(engine, "RecordsButton"));
  RecordsMenu* menu = engine.FindObjectOfType<RecordsMenu>();
  menu->Open();  // in play it does not open
  EXPECT_EQ(menu->view(), nullptr);
}

TEST_F(RecordsUiTest, TheViewListsTheLevelsPlayedHighestFirstSevenToAPageWithTheStats) {
  for (int level = 1; level <= 9; ++level)
    Store({{("records." + std::to_string(level) + ".wall").c_str(), 30 + 7 * level},
           {("records." + std::to_string(level) + ".time").c_str(), 100 + level},
           {("records." + std::to_string(level) + ".attempts").c_str(), level % 3 + 1}});
  Store({{"records.10.tries", 2}, {"stats.levelsWon", 9}, {"stats.playSeconds", 3725}, {"stats.enemiesDefeated", 612},
         {"stats.coinsEarned", 5385}, {"stats.barrelsBlown", 31}});
  LoadAt(9);
  ASSERT_TRUE(ClickButton(engine, "RecordsButton"));
  auto row = [&](int i) {
    const std::string r = "HUD/RecordsView/Row" + std::to_string(i) + "/";
    if (!Shown(r.substr(0, r.size() - 1))) return std::string("hidden");
    return Text(r + "Level") + " | " + Text(r + "Stars") + " | " + Text(r + "Time") + " | " + Text(r + "Attempts");
  };
  const std::string gold = "<color=#FFD633>", dim = "</color><color=#3D425C>", end = "</color>";
  EXPECT_EQ(row(1), "LEVEL 10 | " + gold + dim + "★★★" + end + " | — | 2 so far");
  EXPECT_EQ(row(2), "LEVEL 9 | " + gold + "★★★" + dim + end + " | 01:49 | 1");  // 93 % of the wall
  EXPECT_EQ(row(7), "LEVEL 4 | " + gold + "★★" + dim + "★" + end + " | 01:44 | 2");  // 58 %
  EXPECT_EQ(Text("HUD/RecordsView/Page"), "1 / 2");
  EXPECT_EQ(CountTrace(R"("ev":"recordsView","page":1,"pages":2,"levels":10)"), 1);
  ASSERT_TRUE(ClickButton(engine, "RecordsNext"));
  EXPECT_EQ(row(1), "LEVEL 3 | " + gold + "★★" + dim + "★" + end + " | 01:43 | 1");  // 51 %
  EXPECT_EQ(row(3), "LEVEL 1 | " + gold + "★" + dim + "★★" + end + " | 01:41 | 2");  // 37 %
  EXPECT_EQ(row(4), "hidden");
  ASSERT_TRUE(ClickButton(engine, "RecordsNext"));  // there is no third page
  EXPECT_EQ(Text("HUD/RecordsView/Page"), "2 / 2");
  ASSERT_TRUE(ClickButton(engine, "RecordsPrev"));
  EXPECT_EQ(Text("HUD/RecordsView/Page"), "1 / 2");

  std::vector<std::string> stats;
  for (int i = 1; i <= RecordsView::kStatLines; ++i) {
    const std::string line = "HUD/RecordsView/Stat" + std::to_string(i) + "/";
    stats.push_back(Text(line + "Caption") + " " + Text(line + "Value"));
  }
  EXPECT_EQ(stats, (std::vector<std::string>{"LEVELS WON 9", "PLAY TIME 1:02:05", "ENEMIES DEFEATED 612",
                                             "COINS EARNED 5385", "BARRELS BLOWN 31", "BEST DAILY —"}));
  // Once a daily challenge has a best, its row shows it, read when the view opens.
  ASSERT_TRUE(ClickButton(engine, "RecordsClose"));
  Store({{"daily.best", 82}});
  ASSERT_TRUE(ClickButton(engine, "RecordsButton"));
  EXPECT_EQ(Text("HUD/RecordsView/Stat6/Value"), gold + "★★★" + dim + end + " 82 %");
  EXPECT_EQ(Text("HUD/RecordsView/Page"), "1 / 2") << "it opens at the first page";
}

TEST_F(RecordsUiTest, WithNothingPlayedTheViewSaysSoAndHasNoPages) {
  LoadAt(0);
  ASSERT_TRUE(ClickButton(engine, "RecordsButton"));
  EXPECT_EQ(Text("HUD/RecordsView/Empty"), "No level played yet");
  EXPECT_FALSE(Shown("HUD/RecordsView/Row1"));
  EXPECT_FALSE(Shown("HUD/RecordsView/RecordsNext"));
  EXPECT_EQ(Text("HUD/RecordsView/Stat2/Value"), "00:00");
}

// The card shows when the success panel's count-up is over; its lines follow the win and the
// records it met.
TEST_F(RecordsUiTest, TheCardShowsTheWinsStarsAndWhatItBeatAtTheEndOfTheCountUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> before;  // level 3's records
    float wall;                                        // of 100
    int seconds;
    int gold;
    const char* line;
  };
  const Case cases[] = {
      {"the first win", {}, 100, 90, 3, "FIRST CLEAR!"},
      {"a better wall and time", {{"records.3.wall", 30}, {"records.3.time", 170}, {"records.3.attempts", 1}}, 45, 150, 2,
       "NEW RECORD: WALL · TIME"},
      {"fewer attempts",
       {{"records.3.wall", 90}, {"records.3.time", 60}, {"records.3.attempts", 3}, {"records.3.tries", 1}},
       20, 200, 1, "NEW RECORD: TRIES"},
      {"nothing beaten", {{"records.3.wall", 90}, {"records.3.time", 72}, {"records.3.attempts", 1}}, 76, 80, 3,
       "BEST  WALL 90 %  ·  01:12  ·  1 TRY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.store().DeleteAll();
    for (const auto& [key, value] : c.before) engine.store().SetInt(key, value);
    LoadAt(2);
    StartQuietPlay();
    UIManager& hud = *UIManager::Instance(engine);
    hud.wavePanel->StopAllRoutines();
    hud.wavePanel->count = c.seconds;
    hud.wallHealth = c.wall;
    GameManager::Instance(engine)->Success();
    StepSeconds(SuccessCard::kRevealSeconds - 0.1);
    EXPECT_EQ(At("HUD/SuccessPanel/RecordsCard"), nullptr) << "not before the count-up is over";
    StepSeconds(0.2);
    ASSERT_TRUE(Shown("HUD/SuccessPanel/RecordsCard"));
    int gold = 0;
    for (int i = 1; i <= kMaxStars; ++i) {
      const Label* star = At("HUD/SuccessPanel/RecordsCard/Star" + std::to_string(i))->GetComponent<Label>();
      gold += star->color().r > 0.5f ? 1 : 0;  // gold, not the dim blue-grey
    }
    EXPECT_EQ(gold, c.gold);
    EXPECT_EQ(Text("HUD/SuccessPanel/RecordsCard/WallLeft"), "WALL LEFT " + std::to_string(static_cast<int>(c.wall)) + " %");
    EXPECT_EQ(Text("HUD/SuccessPanel/RecordsCard/RecordLine"), c.line);
    StepSeconds(1);
    for (int i = 1; i <= kMaxStars; ++i)
      EXPECT_FLOAT_EQ(At("HUD/SuccessPanel/RecordsCard/Star" + std::to_string(i))->transform().localScale().x,
                      1.0f)
          << "the stars have popped in";
  }
  // NEXT takes the card away before the scene reloads.
  ASSERT_TRUE(ClickButton(engine, "NextButton"));
  EXPECT_EQ(At("HUD/SuccessPanel/RecordsCard"), nullptr);
}

// The engine numbers objects by slot, last-freed first, and the trace shows a ball's slot: the
// records' parts hand their slots back so that the game's later objects take the ones they would
// have taken without them. Two games run side by side, one with the part and one without.
class SlotNumbers : public ::testing::Test {
 protected:
  struct Game {
    Engine engine;
    explicit Game(int level) {
      GameSetup setup;
      setup.content = testing::RepositoryContent();
      InstallGame(engine, setup);
      engine.store().SetInt("level", level);
      engine.store().SetInt("FirstAttemp", 1);
      engine.LoadScene(kLevelScene);
      Step(2);
    }
    void Step(int frames = 1) {
      for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
    }
    // The slots of the enemies, and of everything under them, a few seconds into play.
    std::vector<uint32_t> PlaySlots() {
      ClickButton(engine, "StartButton");
      Step(300);
      std::vector<uint32_t> slots;
      for (Enemy* e : engine.FindObjectsOfType<Enemy>()) {
        std::vector<const Transform*> open{&e->transform()};
        while (!open.empty()) {
          const Transform* t = open.back();
          open.pop_back();
          slots.push_back(t->gameObject().id().index);
          for (size_t c = 0; c < t->childCount(); ++c) open.push_back(t->GetChild(c));
        }
      }
      return slots;
    }
  };
};

TEST_F(SlotNumbers, TheMenusButtonRenumbersNothingOfPlay) {
  // Without a button: it goes, last-made first, before anything else is made.
  Game plain(2), buttoned(2);
  GameObject* button = AtPath(plain.engine, "HUD/RecordsButton");
  ASSERT_NE(button, nullptr);
  for (const char* child : {"HUD/RecordsButton/Caption", "HUD/RecordsButton/Star"})
    plain.engine.DestroyImmediate(*AtPath(plain.engine, child));
  plain.engine.DestroyImmediate(*button);
  const std::vector<uint32_t> slots = plain.PlaySlots();
  ASSERT_FALSE(slots.empty());
  EXPECT_EQ(buttoned.PlaySlots(), slots);
}

TEST_F(SlotNumbers, OpeningTheViewAndTurningItsPagesRenumbersNothingOfPlay) {
  Game plain(2), looked(2);
  for (int level = 1; level <= 12; ++level) {
    plain.engine.store().SetInt("records." + std::to_string(level) + ".tries", 1);
    looked.engine.store().SetInt("records." + std::to_string(level) + ".tries", 1);
  }
  ASSERT_TRUE(ClickButton(looked.engine, "RecordsButton"));
  looked.Step();
  ASSERT_TRUE(ClickButton(looked.engine, "RecordsNext"));
  looked.Step();
  ASSERT_TRUE(ClickButton(looked.engine, "RecordsClose"));
  looked.Step();
  const std::vector<uint32_t> slots = plain.PlaySlots();
  ASSERT_FALSE(slots.empty());
  EXPECT_EQ(looked.PlaySlots(), slots);
}

TEST_F(SlotNumbers, TheSuccessCardRenumbersNothingOfTheNextLevel) {
  Game plain(2), carded(2);
  plain.engine.FindObjectOfType<RecordKeeper>()->successPanel = {};  // no card
  for (Game* g : {&plain, &carded}) {
    ClickButton(g->engine, "StartButton");
    g->Step(60);
    GameManager::Instance(g->engine)->Success();
    g->Step(static_cast<int>((SuccessCard::kRevealSeconds + 1) * 60));
    ASSERT_TRUE(ClickButton(g->engine, "NextButton"));
    g->Step(2);
  }
  ASSERT_NE(AtPath(carded.engine, "HUD/RecordsButton"), nullptr);
  const std::vector<uint32_t> slots = plain.PlaySlots();
  ASSERT_FALSE(slots.empty());
  EXPECT_EQ(carded.PlaySlots(), slots);
}

}  // namespace
}  // namespace hs::game
