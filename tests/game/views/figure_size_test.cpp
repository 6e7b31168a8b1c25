// Every enemy kind stands tall enough to read on a phone wherever it walks: on the camera of every
// level of the content (designed and random), from the spawn line to the wall, at both ends of the
// spawn line and in the middle, its
// figure (as the screen view outlines it) is at least 24 CSS pixels tall on a 390 x 844 phone
// (1170 x 2532 pixels at 3 to the CSS pixel), and the same share of the width on a 360 x 780 one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/content/enemy_content.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/scenes/enemy_templates.h"
#include "game/views/on_screen.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

struct Phone {
  int cssWidth, cssHeight, pixelsPerCss;
};
void PrintTo(const Phone& p, std::ostream* os) { *os << p.cssWidth << "x" << p.cssHeight; }

struct LevelCase {
  bool random;  // from the random pool
  size_t index;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << (c.random ? "random " : "designed ") << c.index; }

// The least height of a figure: 24 CSS pixels of a 390-wide phone, as a share of the width.
constexpr float kLeastHeightShare = 24.0f / 390;
// Steps along the walk, world units (the wall itself is measured too).
constexpr float kStep = 2;

// Every level of the repository's content.
std::vector<LevelCase> EveryLevel() {
  const auto content = testing::RepositoryContent();
  std::vector<LevelCase> out;
  for (size_t i = 0; i < content->levels.size(); ++i) out.push_back({false, i});
  for (size_t i = 0; i < content->randomLevels.size(); ++i) out.push_back({true, i});
  return out;
}

class FigureSizeTest : public testing::GameFixture,
                       public ::testing::WithParamInterface<std::tuple<LevelCase, Phone>> {
 protected:
  // Plays the level at stored index 2 (no tutorial, no reminder); a level of the random pool is put
  // in that place of a copy of the content.
  void SetUp() override {
    const LevelCase c = std::get<0>(GetParam());
    const Phone phone = std::get<1>(GetParam());
    auto content = std::make_shared<GameContent>(*testing::RepositoryContent());
    if (c.random) content->levels[2] = content->randomLevels[c.index];
    else std::swap(content->levels[2], content->levels[c.index]);
    def = content->levels[2];
    Install(content);
    engine.input().SetScreenSize(phone.cssWidth * phone.pixelsPerCss, phone.cssHeight * phone.pixelsPerCss);
    engine.store().SetInt("level", 2);
    engine.store().SetInt("FirstAttemp", 1);
    LoadLevel();
    GameManager::Instance(engine)->StartGame();
    Step(2);
  }

  LevelDef def;
};

// The smallest and largest the figure shows along its walk.
struct Sizes {
  float least = 1e9f, most = 0, narrowest = 1e9f;
  Vec3 leastAt{};
};

TEST_P(FigureSizeTest, EveryEnemyKindStandsTallEnoughAllAlongItsWalk) {
  const Phone phone = std::get<1>(GetParam());
  const auto css = static_cast<float>(phone.pixelsPerCss);
  const float least = kLeastHeightShare * static_cast<float>(phone.cssWidth);
  const float wall = engine.FindObjectOfType<Level>()->wallTransform->position().z;
  const auto range = static_cast<float>(def.range);
  const auto content = testing::RepositoryContent();
  for (const EnemyTemplateDef& kind : content->enemies->templates) {
    GameObject& enemy = engine.Instantiate(*MakeEnemyTemplate(*content, kind), {0, 0, range}, Quat::Euler(0, 180, 0));
    Step();
    Sizes sizes;
    std::vector<float> walk;
    for (float z = range; z > wall; z -= kStep) walk.push_back(z);
    walk.push_back(wall);
    for (float z : walk)
      for (float x : {EnemyManager::kSpawnMinX, 0.0f, EnemyManager::kSpawnMaxX}) {
        enemy.transform().SetPosition({x, 0, z});
        const ScreenView view = LookAtScreen(engine, ScreenDetail::Outlines);
        const auto seen = std::find_if(view.objects.begin(), view.objects.end(),
                                       [&](const FieldObjectView& v) { return v.object.Get() == &enemy; });
        ASSERT_NE(seen, view.objects.end());
        ASSERT_TRUE(seen->outline.has_value()) << kind.name << " at z " << z;
        const Rect& outline = *seen->outline;
        // On the spawn line, under the HUD's top band and the panels at its ends, its head too shows.
        if (z == range) {
          const Vec2 head{outline.center().x, outline.y};
          std::optional<size_t> under;
          EXPECT_EQ(PlaceOnScreen(head, seen->depth, view.screenSize, view.hud, &under), Placement::Visible)
              << "the head of " << kind.name << " at x " << x << " under "
              << (under ? view.hud.rects[*under].name : "the screen's edge");
        }
        const float tall = outline.h / css, wide = outline.w / css;
        if (tall < sizes.least) sizes.least = tall, sizes.leastAt = {x, 0, z};
        sizes.most = std::max(sizes.most, tall);
        sizes.narrowest = std::min(sizes.narrowest, wide);
      }
    std::printf("%-20s %-12s %4.1f..%4.1f CSS px tall (least at x %3.0f, z %2.0f), at least %4.1f wide\n",
                def.name.c_str(), kind.name.c_str(), sizes.least, sizes.most, sizes.leastAt.x, sizes.leastAt.z,
                sizes.narrowest);
    EXPECT_GE(sizes.least, least) << kind.name << " on " << def.name << " at x " << sizes.leastAt.x << ", z "
                                  << sizes.leastAt.z;
    engine.DestroyImmediate(enemy);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FigureSizeTest,
                         ::testing::Combine(::testing::ValuesIn(EveryLevel()),
                                            ::testing::Values(Phone{390, 844, 3}, Phone{360, 780, 2})),
                         [](const ::testing::TestParamInfo<std::tuple<LevelCase, Phone>>& p) {
                           const LevelCase c = std::get<0>(p.param);
                           const Phone s = std::get<1>(p.param);
                           return std::string(c.random ? "Random" : "Designed") + std::to_string(c.index + 1) + "_" +
                                  std::to_string(s.cssWidth) + "x" + std::to_string(s.cssHeight);
                         });

}  // namespace
}  // namespace hs::game
