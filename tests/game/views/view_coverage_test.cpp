// How often coins, barrels and enemies are hidden from the player: the tally's rules on hand-made
// views, and the five designed levels played headless, which must keep each kind in view.
#include "game/views/view_coverage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/level_player.h"

namespace hs::game {
namespace {

// ---- the tally on hand-made views -----------------------------------------------------------------

FieldObjectView Object(FieldKind kind, Placement placement, std::optional<size_t> hud = std::nullopt) {
  FieldObjectView v;
  v.kind = kind;
  v.placement = placement;
  v.hud = hud;
  return v;
}

ScreenView View(std::vector<FieldObjectView> objects) {
  ScreenView view;
  view.screenSize = {1080, 1920};
  view.hud.rects = {{nullptr, "WavePanel", Rect{0, 0, 1080, 150}}, {nullptr, "CoinPanel", Rect{800, 150, 280, 100}}};
  view.objects = std::move(objects);
  return view;
}

TEST(ViewCoverageTest, CountsHiddenObjectFramesPerKindAndByElement) {
  ViewCoverage c;
  c.Add(View({Object(FieldKind::Coin, Placement::Visible), Object(FieldKind::Coin, Placement::UnderHud, 1),
              Object(FieldKind::Enemy, Placement::OffScreen), Object(FieldKind::Enemy, Placement::Visible)}),
        true);
  c.Add(View({Object(FieldKind::Coin, Placement::UnderHud, 0), Object(FieldKind::Enemy, Placement::Visible)}), true);

  EXPECT_EQ(c.framesCounted(), 2);
  const ViewCoverage::Count& coins = c.of(FieldKind::Coin);
  EXPECT_EQ(coins.frames, 3);
  EXPECT_EQ(coins.underHud, 2);
  EXPECT_EQ(coins.offScreen, 0);
  EXPECT_DOUBLE_EQ(coins.HiddenShare(), 2.0 / 3);
  EXPECT_EQ(coins.byElement, (std::map<std::string, int64_t, std::less<>>{{"CoinPanel", 1}, {"WavePanel", 1}}));
  const ViewCoverage::Count& enemies = c.of(FieldKind::Enemy);
  EXPECT_EQ(enemies.frames, 3);
  EXPECT_EQ(enemies.offScreen, 1);
  EXPECT_EQ(c.of(FieldKind::Barrel).frames, 0);
  EXPECT_DOUBLE_EQ(c.of(FieldKind::Barrel).HiddenShare(), 0);  // nothing seen is nothing hidden
  EXPECT_NE(c.Report().find("coin 66.7% hidden"), std::string::npos) << c.Report();
}

TEST(ViewCoverageTest, FramesAndObjectsThatAreMeantToBeOutOfSightCountForNothing) {
  struct Case {
    const char* what;
    bool playing;
    bool covered;
    bool beyondSpawnLine;
    bool arriving;
  };
  const Case cases[] = {
      {"before play or after the end", false, false, false, false},
      {"the skill cards or a tutorial step are up", true, true, false, false},
      {"a barrel still rolling in from beyond the spawn line", true, false, true, false},
      {"a tapped coin inside the coin panel", true, false, false, true},
  };
  for (const Case& k : cases) {
    FieldObjectView hidden = Object(FieldKind::Barrel, Placement::OffScreen);
    hidden.beyondSpawnLine = k.beyondSpawnLine;
    hidden.arriving = k.arriving;
    ScreenView view = View({hidden});
    view.hud.covered = k.covered;
    ViewCoverage c;
    c.Add(view, k.playing);
    EXPECT_EQ(c.of(FieldKind::Barrel).frames, 0) << k.what;
    EXPECT_EQ(c.framesSampled(), 1) << k.what;
  }
  // A coin in flight that has not reached the panel yet still counts.
  FieldObjectView flying = Object(FieldKind::Coin, Placement::UnderHud, 0);
  flying.tapped = true;
  ViewCoverage c;
  c.Add(View({flying}), true);
  EXPECT_EQ(c.of(FieldKind::Coin).underHud, 1);
}

// ---- the designed levels, played ------------------------------------------------------------------

struct LevelRun {
  int level;
  const char* name;
};
void PrintTo(const LevelRun& r, std::ostream* os) { *os << r.name; }

struct ScreenSize {
  int width, height;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class DesignedLevelViewTest : public testing::GameFixture,
                              public ::testing::WithParamInterface<std::tuple<LevelRun, ScreenSize>> {};

// The share of each kind's frames that may be hidden.
constexpr double kMostHidden = 0.05;
// Long enough for the crowded last waves of a level that is not lost early.
constexpr double kPlaySeconds = 420;

TEST_P(DesignedLevelViewTest, CoinsBarrelsAndEnemiesStayInView) {
  const LevelRun run = std::get<0>(GetParam());
  const ScreenSize screen = std::get<1>(GetParam());
  engine.input().SetScreenSize(screen.width, screen.height);
  engine.store().SetInt("level", run.level);
  engine.store().SetInt("FirstAttemp", 1);
  LoadLevel();
  ViewCoverage coverage;
  testing::LevelPlayer player(engine);
  const bool ended = player.Play(kPlaySeconds, [&] { coverage.Sample(engine); });

  const UIManager* ui = UIManager::Instance(engine);
  const char* outcome = !ended ? "still playing" : ui->WallHealth() <= 0 ? "lost" : "won";
  std::printf("%s at %dx%d, %s in wave %d after %lld frames of play:\n%s", run.name, screen.width, screen.height, outcome,
              EnemyManager::Instance(engine)->waveCount + 1, static_cast<long long>(coverage.framesCounted()),
              coverage.Report().c_str());
  EXPECT_GT(coverage.of(FieldKind::Enemy).frames, 0);
  EXPECT_GT(coverage.of(FieldKind::Coin).frames, 0);
  if (run.level > 0) {
    EXPECT_GT(coverage.of(FieldKind::Barrel).frames, 0);  // the tutorial's one barrel rolls while it pauses
  }
  for (FieldKind kind : kFieldKinds)
    EXPECT_LT(coverage.of(kind).HiddenShare(), kMostHidden) << FieldKindName(kind) << " in " << run.name;
}

// The reference screen and a phone's (390 x 844 points at 3 pixels each).
INSTANTIATE_TEST_SUITE_P(FiveLevels, DesignedLevelViewTest,
                         ::testing::Combine(::testing::Values(LevelRun{0, "Level 1 Tutorial"},
                                                              LevelRun{1, "Level 2 Schoolyard"},
                                                              LevelRun{2, "Level 3 Rooftop"},
                                                              LevelRun{3, "Level 4 Harbour"}, LevelRun{4, "Level 5 Arena"}),
                                            ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1170, 2532})),
                         [](const ::testing::TestParamInfo<std::tuple<LevelRun, ScreenSize>>& p) {
                           const ScreenSize s = std::get<1>(p.param);
                           return "Level" + std::to_string(std::get<0>(p.param).level + 1) + "_" +
                                  std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
}  // namespace hs::game
