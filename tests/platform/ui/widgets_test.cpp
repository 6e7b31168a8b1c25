// The widgets' own state: image fills and materials, sprite ids, the slider's range and fill bar,
// and the hook that reports label writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hs::test {
namespace {

// The tests write to a widget through its setters and read the result back, either from its
// getters or from the screen rectangle it produces. Values outside the range are pulled into it
// when written, and the slider also does this when its limits move. The label tests watch writes
// from outside, through a hook on the UI system or through the engine's trace, and the last one
// shows that a label works without either.
TEST_F(UIFixture, FillAmountIsKeptInsideZeroToOne) {
  Image& image = Panel("fill", hud.transform(), {0, 0, 10, 10});
  // NaN has a case of its own because every ordered comparison with it is false, so a clamp built
  // from comparisons can let it through. Here it must read as 0.
  const std::pair<float, float> cases[] = {
      {0.4f, 0.4f}, {-0.5f, 0}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [written, read] : cases) {
    image.SetFillAmount(written);
    EXPECT_EQ(image.fillAmount(), read) << "written " << written;
  }
}

TEST_F(UIFixture, FillOriginThatDoesNotFitTheMethodReadsAsItsDefault) {
  Image& image = Panel("fill", hud.transform(), {0, 0, 10, 10});
  // The written origin is kept and only checked against the method when read: Top reads as Left
  // while the fill is horizontal, and as Top once it is vertical. In the same way, Right survives
  // the vertical method and shows again under Radial360.
  image.SetFillOrigin(FillOrigin::Top);
  EXPECT_EQ(image.fillOrigin(), FillOrigin::Left);  // horizontal fills start left or right
  image.SetFillMethod(FillMethod::Vertical);
  EXPECT_EQ(image.fillOrigin(), FillOrigin::Top);
  image.SetFillOrigin(FillOrigin::Right);
  EXPECT_EQ(image.fillOrigin(), FillOrigin::Bottom);
  image.SetFillMethod(FillMethod::Radial360);
  EXPECT_EQ(image.fillOrigin(), FillOrigin::Right);
}

TEST_F(UIFixture, SharedMaterialChangesEveryHolderAndAnInstanceOnlyItsOwn) {
  const MaterialRef grey = std::make_shared<Material>("UI/Greyscale");
  grey->SetFloat("_EffectAmount", 0);
  Image& a = Panel("a", hud.transform(), {0, 0, 10, 10});
  Image& b = Panel("b", hud.transform(), {0, 0, 10, 10});
  a.SetMaterial(grey);
  b.SetMaterial(grey);

  grey->SetFloat("_EffectAmount", 1);
  EXPECT_EQ(b.material()->GetFloat("_EffectAmount"), 1);

  // From here on a has a copy of its own. It starts with the shared shader, and writes to it no
  // longer reach b, which still holds the shared material.
  Material& own = a.InstanceMaterial();
  own.SetFloat("_EffectAmount", 0.25f);
  own.SetFloat("_BrightnessAmount", 1);
  EXPECT_EQ(b.material()->GetFloat("_EffectAmount"), 1);
  EXPECT_FALSE(b.material()->HasFloat("_BrightnessAmount"));
  EXPECT_EQ(own.shader(), "UI/Greyscale");
  EXPECT_EQ(&a.InstanceMaterial(), &own) << "already its own: not copied again";

  Image& bare = Panel("bare", hud.transform(), {0, 0, 10, 10});
  EXPECT_EQ(bare.material(), nullptr);
  // With no material to copy, a new one is made. It holds no such value, so the fallback of -1
  // comes back.
  EXPECT_EQ(bare.InstanceMaterial().GetFloat("_EffectAmount", -1), -1);
}

TEST(SpriteList, IdsAreStableAndUnknownIdsHaveNoName) {
  SpriteList sprites;
  const int coin = sprites.Add("coin");
  const int fire = sprites.Add("fire");
  // Adding a known name returns the id it already has instead of making a second entry.
  EXPECT_EQ(sprites.Add("coin"), coin);
  EXPECT_NE(coin, fire);
  EXPECT_EQ(sprites.Find("fire"), fire);
  EXPECT_EQ(sprites.Find("bomb"), kNoSprite);
  EXPECT_EQ(sprites.Name(fire), "fire");
  // Takes in the "no sprite" id, ids that were not handed out and a negative one. All give an
  // empty name rather than a read outside the list.
  for (const int bad : {kNoSprite, 2, 1000, -7}) EXPECT_EQ(sprites.Name(bad), "") << bad;
}

TEST_F(UIFixture, SliderClampsItsValueWhenTheValueOrTheRangeChanges) {
  Slider& bar = Box("health", hud.transform(), {0, 0, 400, 40}).gameObject().AddComponent<Slider>();
  // The limit has to be raised before the value is written, because a value is clamped at once and
  // a later, wider range does not bring it back.
  bar.SetMaxValue(125);
  bar.SetValue(125);
  EXPECT_EQ(bar.value(), 125);
  bar.SetValue(-5);
  EXPECT_EQ(bar.value(), 0);
  bar.SetValue(200);
  EXPECT_EQ(bar.value(), 125);
  bar.SetMaxValue(100);
  EXPECT_EQ(bar.value(), 100);
  bar.SetValue(25);
  EXPECT_FLOAT_EQ(bar.normalizedValue(), 0.25f);
  // The minimum now equals the value, so the share is (25 - 25) / (100 - 25) = 0.
  bar.SetMinValue(25);
  EXPECT_EQ(bar.normalizedValue(), 0);
  // Minimum and maximum are both 25, so the share would be 0 / 0; it is defined as 0 instead.
  bar.SetMaxValue(25);
  EXPECT_EQ(bar.normalizedValue(), 0) << "an empty range";
}

struct FillCase {
  SliderDirection direction;
  Rect expected;  // the fill on screen at a quarter
};

class SliderFill : public UIFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SliderFill, FillRectCoversTheValuesShareOfTheBar) {
  RectTransform& back = Box("bar", hud.transform(), {100, 100, 400, 200});
  Slider& bar = back.gameObject().AddComponent<Slider>();
  RectTransform& fill = CreateUIObject(engine, "fill", &back.transform());
  fill.StretchToParent();
  bar.SetDirection(GetParam().direction);
  bar.SetFillRect(&fill);
  // The range is left at its default of 0 to 1, so this value is also the share of the bar.
  bar.SetValue(0.25f);
  EXPECT_TRUE(RectNear(fill.ScreenRect(), GetParam().expected));
}

// The bar covers x 100 to 500 and y 100 to 300, so a quarter is 100 wide or 50 high. Fills from
// the far side start at 500 - 100 = 400 or 300 - 50 = 250, with y growing downwards.
INSTANTIATE_TEST_SUITE_P(Directions, SliderFill,
                         ::testing::Values(FillCase{SliderDirection::LeftToRight, {100, 100, 100, 200}},
                                           FillCase{SliderDirection::RightToLeft, {400, 100, 100, 200}},
                                           FillCase{SliderDirection::BottomToTop, {100, 250, 400, 50}},
                                           FillCase{SliderDirection::TopToBottom, {100, 100, 400, 50}}));

class LabelWrites : public UIFixture {
 protected:
  std::vector<std::pair<std::string, std::string>> writes;
  void SetUp() override {
    ui.onLabelText = [this](Label& label, std::string_view text) {
      // Both parts are stored as strings of their own, so the record does not depend on the text
      // view after the hook returns.
      writes.emplace_back(label.stableName(), std::string(text));
    };
  }
};

TEST_F(LabelWrites, EveryWriteIsReportedWithTheLabelsPath) {
  RectTransform& panel = Box("WavePanel", hud.transform(), {0, 0, 500, 100});
  // The text given at construction is not reported as a write; "00:00" is missing from the
  // expected list.
  Label& timer = Box("Timer", panel.transform(), {0, 0, 200, 100}).gameObject().AddComponent<Label>("00:00");
  timer.SetText("00:01");
  // Writing the same text again still counts, and so does writing to an inactive label or writing
  // an empty text.
  timer.SetText("00:01");
  timer.gameObject().SetActive(false);
  timer.SetText("");
  using Writes = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(writes, (Writes{{"HUD/WavePanel/Timer", "00:01"},
                            {"HUD/WavePanel/Timer", "00:01"},
                            {"HUD/WavePanel/Timer", ""}}));
  EXPECT_EQ(timer.text(), "");
}

TEST_F(LabelWrites, TraceRecordsLabelWritesWhenAsked) {
  std::vector<std::string> lines;
  engine.trace().SetSink([&](std::string_view line) { lines.emplace_back(line); });
  ui.TraceLabelWrites();
  Box("Coins", hud.transform(), {0, 0, 10, 10}).gameObject().AddComponent<Label>().SetText("55");
  // Must stop the test on failure, since the next line reads lines[0].
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("ev":"label","name":"HUD/Coins","text":"55")"), std::string::npos) << lines[0];
}

TEST(LabelWithoutUISystem, WritesTextAndReportsNothing) {
  Engine engine;
  Label& label = engine.CreateObject("loose").AddComponent<Label>();
  label.SetText("ok");
  EXPECT_EQ(label.text(), "ok");
  EXPECT_EQ(engine.GetSystem<UISystem>(), nullptr);
}

}  // namespace
}  // namespace hs::test
