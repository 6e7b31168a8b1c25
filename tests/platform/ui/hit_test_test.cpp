// Taps on buttons: which element a tap lands on (canvas order, sibling order, overlays, canvas
// groups, inactive and disabled parts), the press-and-release rule, clicks by name, and listeners
// that destroy or disable their button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hs::test {
namespace {

// These tests queue pointer events, step the engine and compare the names of the buttons that were
// clicked. A tap goes to the topmost raycast target under the point and from there to the button
// that holds it, so most cases build overlapping elements and then change their order or state. A
// click also needs the press and the release to meet on one button that can still be clicked at
// the release. Later tests click by name, change buttons from inside their own listeners, and read
// the draw order and the group alphas.
class Taps : public UIFixture {
 protected:
  std::vector<std::string> clicks;

  Button& Recorded(std::string name, Transform& parent, Rect box) {
    Button& b = MakeButton(name, parent, box);
    // The listener keeps its own copy of the name, because it runs long after this parameter is
    // gone.
    b.onClick.SubscribeUnowned([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> TapAndTake(Vec2 at) {
    Tap(at);
    // Empties the record as it is read, so each tap is judged alone. Tests that look at clicks
    // directly must clear it themselves between gestures.
    return std::exchange(clicks, {});
  }
  using Names = std::vector<std::string>;
};

TEST_F(Taps, LaterSiblingIsOnTopUntilTheOrderChanges) {
  Button& a = Recorded("A", hud.transform(), {100, 100, 300, 200});
  Recorded("B", hud.transform(), {300, 100, 300, 200});  // overlaps A over x 300..400

  EXPECT_EQ(TapAndTake({350, 150}), Names{"B"});
  EXPECT_EQ(TapAndTake({150, 150}), Names{"A"});
  EXPECT_EQ(TapAndTake({50, 150}), Names{});  // outside both
  // A box covers its left edge but not its right: A spans x from 100 up to, but not including,
  // 400, while B spans 300 to 600.
  EXPECT_EQ(TapAndTake({400, 150}), Names{"B"});  // A's right edge is outside A

  a.transform().SetAsLastSibling();
  EXPECT_EQ(TapAndTake({350, 150}), Names{"A"});
}

TEST_F(Taps, HigherCanvasSortOrderIsOnTopAndEqualOrdersGoByCreation) {
  // Popup is made before Later but has the higher order, so order outranks age. Later and the HUD
  // both have order 0, and there the one made last is on top.
  Canvas& popup = AddCanvas("Popup", 1);
  Canvas& later = AddCanvas("Later", 0);
  Recorded("onHud", hud.transform(), {0, 0, 500, 500});
  Recorded("onPopup", popup.transform(), {0, 0, 100, 100});
  Recorded("onLater", later.transform(), {0, 0, 300, 300});

  EXPECT_EQ(TapAndTake({50, 50}), Names{"onPopup"});
  EXPECT_EQ(TapAndTake({200, 200}), Names{"onLater"});
  EXPECT_EQ(TapAndTake({400, 400}), Names{"onHud"});

  // Now below both other canvases, so the same point falls to Later.
  popup.SetSortOrder(-1);
  EXPECT_EQ(TapAndTake({50, 50}), Names{"onLater"});
}

TEST_F(Taps, TapOnAChildGraphicClicksTheButtonAbove) {
  Button& b = Recorded("Upgrade", hud.transform(), {100, 100, 300, 200});
  // The icon's box counts from the button's corner, so on screen it covers 110 to 160 both ways
  // and the tap at 120 hits the icon first.
  Panel("icon", b.transform(), {10, 10, 50, 50});
  EXPECT_EQ(TapAndTake({120, 120}), Names{"Upgrade"});
}

// One button under an overlay; each case changes one thing and says whether a tap on the button's
// middle clicks it.
struct BlockCase {
  const char* what;
  // Runs after both elements and their groups exist and before the tap, so a case may alter either
  // of them.
  std::function<void(Button& button, Image& overlay)> change;
  bool clicks;
};

class Blocking : public Taps, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, TapReachesTheButtonOnlyWhenNothingStopsIt) {
  Button& button = Recorded("Buy", hud.transform(), {100, 100, 200, 200});
  // Made after the button under the same parent, so it is drawn over it and covers the whole
  // reference screen.
  Image& overlay = Panel("overlay", hud.transform(), {0, 0, 1080, 1920});
  // Both objects get a group even where a case leaves it alone, because Group() fetches one from
  // them without creating it.
  overlay.gameObject().AddComponent<CanvasGroup>();
  button.gameObject().AddComponent<CanvasGroup>();
  GetParam().change(button, overlay);
  EXPECT_EQ(TapAndTake({200, 200}).size(), GetParam().clicks ? 1u : 0u) << GetParam().what;
}

// The object must already have a CanvasGroup, since the pointer is dereferenced without a check.
CanvasGroup& Group(Component& c) { return *c.gameObject().GetComponent<CanvasGroup>(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Blocking,
    ::testing::Values(
        BlockCase{"an overlay image shields it", [](Button&, Image&) {}, false},
        BlockCase{"an overlay that is no raycast target", [](Button&, Image& o) { o.SetRaycastTarget(false); },
                  true},
        BlockCase{"an overlay whose group lets taps through",
                  [](Button&, Image& o) { Group(o).SetBlocksRaycasts(false); }, true},
        BlockCase{"a transparent overlay still shields it", [](Button&, Image& o) { o.SetAlpha(0); }, false},
        BlockCase{"an inactive overlay", [](Button&, Image& o) { o.gameObject().SetActive(false); }, true},
        BlockCase{"a disabled overlay image", [](Button&, Image& o) { o.SetEnabled(false); }, true},
        BlockCase{"overlay gone, button not interactable",
                  [](Button& b, Image& o) {
                    // The overlay has to go first: it would stop the tap by itself, and the case
                    // would say nothing about the button.
                    o.gameObject().SetActive(false);
                    b.SetInteractable(false);
                  },
                  false},
        BlockCase{"overlay gone, group not interactable",
                  [](Button& b, Image& o) {
                    o.gameObject().SetActive(false);
                    Group(b).SetInteractable(false);
                  },
                  false},
        BlockCase{"overlay gone, button inactive",
                  [](Button& b, Image& o) {
                    o.gameObject().SetActive(false);
                    b.gameObject().SetActive(false);
                  },
                  false},
        BlockCase{"overlay gone, canvas disabled",
                  [](Button& b, Image& o) {
                    o.gameObject().SetActive(false);
                    // The button was made directly under the HUD, so its parent is the object that
                    // carries the canvas.
                    b.transform().parent()->gameObject().GetComponent<Canvas>()->SetEnabled(false);
                  },
                  false}));

TEST_F(Taps, NonInteractableButtonOnTopSwallowsTheTap) {
  Recorded("below", hud.transform(), {100, 100, 200, 200});
  // It covers exactly the same box as the button below. The tap is not passed down, and the point
  // still counts as over the UI, which tells this from a tap that found nothing.
  Recorded("above", hud.transform(), {100, 100, 200, 200}).SetInteractable(false);
  EXPECT_EQ(TapAndTake({200, 200}), Names{});
  EXPECT_TRUE(ui.IsPointerOverUI({200, 200}));
}

TEST_F(Taps, ClickNeedsPressAndReleaseOnTheSameButton) {
  Recorded("A", hud.transform(), {0, 0, 200, 200});
  Recorded("B", hud.transform(), {300, 0, 200, 200});
  Input& in = engine.input();

  in.QueuePointerDown({100, 100});
  engine.Step(kDt);
  EXPECT_EQ(clicks, Names{}) << "nothing on the press";
  // The press is remembered between frames, and the release is compared with it.
  EXPECT_EQ(ui.pressedButton()->name(), "A");
  in.QueuePointerUp({100, 100});
  engine.Step(kDt);
  EXPECT_EQ(std::exchange(clicks, {}), Names{"A"});

  in.QueuePointerDown({100, 100});
  engine.Step(kDt);
  in.QueuePointerUp({400, 100});  // slid onto B before lifting
  engine.Step(kDt);
  EXPECT_EQ(clicks, Names{});

  // B ends at x = 500, so the press at 700 meets no button, and a release over A alone is not a
  // click.
  in.QueuePointerDown({700, 100});  // pressed on nothing, released on A
  engine.Step(kDt);
  in.QueuePointerUp({100, 100});
  engine.Step(kDt);
  EXPECT_EQ(clicks, Names{});
}

// What the pointer did in each frame, and the clicks: a tap is a press and a release on the same
// button, in one frame or across several, with the pointer up at the end of the release's frame.
struct Gesture {
  const char* what;
  // The events of one inner list are handled in a single engine step. An empty list is a frame in
  // which the pointer does nothing.
  std::vector<std::vector<std::pair<bool, float>>> frames;  // per frame: (down?, x), in order
  std::vector<std::string> clicks;
};

class TapRule : public Taps, public ::testing::WithParamInterface<Gesture> {};

TEST_P(TapRule, ClicksExactlyWhenThePressAndTheReleaseMeet) {
  Recorded("A", hud.transform(), {0, 0, 200, 200});
  Recorded("B", hud.transform(), {300, 0, 200, 200});
  for (const auto& frame : GetParam().frames) {
    // All events of the frame are queued before the one step, in the order listed. Every event has
    // y = 100, which lies inside both buttons.
    for (const auto& [down, x] : frame) {
      if (down) engine.input().QueuePointerDown({x, 100});
      else engine.input().QueuePointerUp({x, 100});
    }
    engine.Step(kDt);
  }
  EXPECT_EQ(clicks, GetParam().clicks);
}

// A covers x from 0 to 200 and B from 300 to 500, so these are their middles.
constexpr float kOnA = 100, kOnB = 400;
// The lambda at the end turns each case's text into its test name, so those texts must be unique
// and made only of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, TapRule,
    ::testing::Values(
        Gesture{"PressThenReleaseNextFrame", {{{true, kOnA}}, {{false, kOnA}}}, {"A"}},
        Gesture{"PressAndReleaseInOneFrame", {{{true, kOnA}, {false, kOnA}}}, {"A"}},
        // A release followed by a new press in the same frame leaves that press in progress: no
        // tap yet, and the new press's own release makes the next one.
        Gesture{"ReleaseThenNewPressInOneFrame", {{{true, kOnA}}, {{false, kOnA}, {true, kOnB}}}, {}},
        Gesture{"ThatNewPressReleasedLater", {{{true, kOnA}}, {{false, kOnA}, {true, kOnB}}, {{false, kOnB}}}, {"B"}},
        Gesture{"SlidOffBeforeTheRelease", {{{true, kOnA}}, {{false, kOnB}}}, {}},
        Gesture{"HeldForManyFrames", {{{true, kOnA}}, {}, {}, {}, {{false, kOnA}}}, {"A"}}),
    [](const auto& c) { return std::string(c.param.what); });

TEST_F(Taps, ButtonLockedBetweenPressAndReleaseDoesNotClick) {
  Button& b = Recorded("Card", hud.transform(), {0, 0, 200, 200});
  engine.input().QueuePointerDown({100, 100});
  engine.Step(kDt);
  // The press has already been accepted at this point, so the state of the button is looked at
  // again on release.
  b.SetInteractable(false);
  engine.input().QueuePointerUp({100, 100});
  engine.Step(kDt);
  EXPECT_EQ(clicks, Names{});
}

TEST_F(Taps, PointerOverUIOnlyOverRaycastTargets) {
  // The three elements lie at separate heights (0 to 100, 200 to 300, 400 to 500), so each point
  // below tests just one of them, and the last point none.
  Panel("bar", hud.transform(), {0, 0, 1080, 100});
  Box("caption", hud.transform(), {0, 200, 500, 100}).gameObject().AddComponent<Label>("WAVE 1/10");
  Image& ghost = Panel("ghost", hud.transform(), {0, 400, 500, 100});
  ghost.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);

  EXPECT_TRUE(ui.IsPointerOverUI({500, 50}));
  EXPECT_FALSE(ui.IsPointerOverUI({100, 250})) << "labels take no taps by default";
  EXPECT_FALSE(ui.IsPointerOverUI({100, 450})) << "group lets taps through";
  EXPECT_FALSE(ui.IsPointerOverUI({500, 1000}));
}

TEST_F(Taps, ClickButtonByNameOrPath) {
  RectTransform& panel = Box("Upgrades", hud.transform(), {0, 0, 1080, 400});
  // Two buttons share the name "Buy" on purpose. The locked one is made first and sits deeper, so
  // a bare name and a full path can give different answers.
  Button& locked = Recorded("Buy", panel.transform(), {0, 0, 100, 100});
  locked.SetInteractable(false);
  Recorded("Buy", hud.transform(), {0, 500, 100, 100});
  Button& hidden = Recorded("Start", hud.transform(), {0, 700, 100, 100});
  hidden.gameObject().SetActive(false);
  Panel("cover", hud.transform(), {0, 0, 1080, 1920});  // scripts click through overlays

  EXPECT_TRUE(ui.ClickButton("Buy"));  // the first one that can be clicked
  EXPECT_FALSE(ui.ClickButton("Start"));
  EXPECT_FALSE(ui.ClickButton("Missing"));
  // The path picks out the locked button alone and does not fall back to the other "Buy".
  EXPECT_FALSE(ui.ClickButton("HUD/Upgrades/Buy"));
  locked.SetInteractable(true);
  EXPECT_TRUE(ui.ClickButton("HUD/Upgrades/Buy"));
  // Two entries for the two calls that returned true: refused clicks reach no listener.
  EXPECT_EQ(clicks, (Names{"Buy", "Buy"}));
}

// A listener that destroys its button must leave the rest of the click safe, whether the click
// comes from a tap inside a frame or from a script between frames.
TEST_F(Taps, ListenerMayDestroyOrDisableItsButton) {
  Button& b = Recorded("Close", hud.transform(), {0, 0, 200, 200});
  std::vector<std::string> after;
  // Recorded() subscribed first, so the name is logged before this listener destroys the button.
  // The one added after it must still be called.
  b.onClick.SubscribeUnowned([this, &b] { engine.DestroyImmediate(b.gameObject()); });
  b.onClick.SubscribeUnowned([&] { after.push_back("later listener"); });
  EXPECT_EQ(TapAndTake({100, 100}), Names{"Close"});
  EXPECT_EQ(after, std::vector<std::string>{"later listener"});
  EXPECT_EQ(ui.ButtonAt({100, 100}), nullptr);

  // The first button is gone, so this one takes the same place. It is clicked from outside a
  // frame, where destruction does not wait.
  Button& c = Recorded("Again", hud.transform(), {0, 0, 200, 200});
  c.onClick.SubscribeUnowned([this, &c] { engine.DestroyImmediate(c.gameObject()); });
  EXPECT_TRUE(ui.ClickButton("Again"));  // outside a frame: freed at once
  // The name no longer finds a button, and the single entry below confirms that nothing ran a
  // second time.
  EXPECT_FALSE(ui.ClickButton("Again"));
  EXPECT_EQ(std::exchange(clicks, {}), Names{"Again"});

  Button& d = Recorded("Once", hud.transform(), {0, 0, 200, 200});
  // The button stays alive but inactive, so the second tap on the same spot finds nothing to
  // click.
  d.onClick.SubscribeUnowned([&d] { d.gameObject().SetActive(false); });
  EXPECT_EQ(TapAndTake({100, 100}), Names{"Once"});
  EXPECT_EQ(TapAndTake({100, 100}), Names{});
}

TEST_F(Taps, DrawOrderFollowsCanvasesAndSiblings) {
  // Made and filled before the HUD gets its elements, yet its popup comes last in the list: the
  // sort order decides, not the time of creation.
  Canvas& top = AddCanvas("Top", 5);
  Panel("popup", top.transform(), {0, 0, 10, 10});
  Image& back = Panel("back", hud.transform(), {0, 0, 10, 10});
  Panel("child", back.transform(), {0, 0, 10, 10});
  Panel("front", hud.transform(), {0, 0, 10, 10});
  Panel("hidden", hud.transform(), {0, 0, 10, 10}).gameObject().SetActive(false);

  // Lists names from back to front. A parent comes just before its children, and inactive objects
  // are left out.
  auto names = [this] {
    Names out;
    for (Graphic* g : ui.DrawOrder()) out.push_back(g->gameObject().name);
    return out;
  };
  EXPECT_EQ(names(), (Names{"back", "child", "front", "popup"}));
  // A child moves along with its parent, so both now come after "front".
  back.transform().SetAsLastSibling();
  EXPECT_EQ(names(), (Names{"front", "back", "child", "popup"}));
}

TEST_F(Taps, CanvasGroupAlphasMultiplyAndDisabledGroupsCountForNothing) {
  RectTransform& panel = Box("panel", hud.transform(), {0, 0, 100, 100});
  panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  RectTransform& card = Box("card", panel.transform(), {0, 0, 100, 100});
  CanvasGroup& cardGroup = card.gameObject().AddComponent<CanvasGroup>();
  cardGroup.SetAlpha(0.5f);
  Image& art = card.gameObject().AddComponent<Image>();
  art.SetAlpha(0.8f);
  // Panel group, card group and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2. A group on
  // the same object as the image counts too. With the card's group disabled, 0.5 * 0.8 = 0.4 is
  // left.
  EXPECT_FLOAT_EQ(art.EffectiveAlpha(), 0.2f);
  cardGroup.SetEnabled(false);
  EXPECT_FLOAT_EQ(art.EffectiveAlpha(), 0.4f);
}

}  // namespace
}  // namespace hs::test
