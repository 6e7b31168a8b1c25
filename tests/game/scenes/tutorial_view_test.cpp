// The tutorial's coin and barrel steps point at objects the player can see: at each step the
// highlighted object shows on screen, clear of the play HUD and of the step's own words.
#include <gtest/gtest.h>

#include <string>

#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "game/tutorial/tutorial.h"
#include "game/views/on_screen.h"
#include "platform/ui/graphic.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/level_player.h"

namespace hs::game {
namespace {

struct TutorialScreen {
  int width, height;
};

class TutorialViewTest : public testing::GameFixture, public ::testing::WithParamInterface<TutorialScreen> {
 protected:
  // What covers the highlighted object: any HUD rectangle but the step's own ring and hand.
  std::string CoveredBy(FieldKind kind, const GameObject& overlay) {
    const ScreenView view = LookAtScreen(engine);
    for (const FieldObjectView& o : view.objects) {
      if (o.kind != kind || o.tapped) continue;
      if (o.placement == Placement::OffScreen) return "the screen's edge";
      for (const HudRect& r : view.hud.rects) {
        const bool ownMarker = r.graphic->transform().IsChildOf(overlay.transform()) && r.name != "Text";
        if (!ownMarker && r.rect.Contains(o.screen)) return std::string(r.name);
      }
      return "";
    }
    return "nothing: no such object";
  }
};

TEST_P(TutorialViewTest, TheCoinAndTheBarrelShowClearOfTheHudAtTheirSteps) {
  engine.input().SetScreenSize(GetParam().width, GetParam().height);
  engine.store().SetInt("level", 0);
  LoadLevel();
  Tutorial* tutorial = Tutorial::Instance(engine);
  testing::LevelPlayer player(engine);
  bool sawCoinStep = false, sawBarrelStep = false;
  // The player taps the highlighted object at once, so each step is looked at on its first frame.
  player.Play(120, [&] {
    if (!sawCoinStep && tutorial->tutorialPanel2->activeSelf()) {
      sawCoinStep = true;
      EXPECT_EQ(CoveredBy(FieldKind::Coin, *tutorial->tutorialPanel2), "") << "the coin step's coin";
    }
    if (!sawBarrelStep && tutorial->tutorialPanel3->activeSelf()) {
      sawBarrelStep = true;
      EXPECT_EQ(CoveredBy(FieldKind::Barrel, *tutorial->tutorialPanel3), "") << "the barrel step's barrel";
    }
  });
  EXPECT_TRUE(sawCoinStep);
  EXPECT_TRUE(sawBarrelStep);
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialViewTest,
                         ::testing::Values(TutorialScreen{1080, 1920}, TutorialScreen{1170, 2532},
                                           TutorialScreen{1080, 2520}),
                         [](const ::testing::TestParamInfo<TutorialScreen>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace hs::game
