// The grey look of unavailable HUD pieces.
#include <gtest/gtest.h>

#include "game/results/ui_greyscale.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_build.h"

namespace hs::game {
namespace {

class GreyscaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& c = engine.CreateObject("Canvas");
    c.AddComponent<RectTransform>().StretchToParent();
    c.AddComponent<Canvas>();
    canvas = &c.transform();
    material = std::make_shared<Material>("ui_greyscale");
    material->SetFloat(kEffectAmount, 0.5f);
  }

  // A button of two images and two labels, plus an inactive child with one of each.
  UIGreyscale& MakeButton(const char* name) {
    Image& back = ui::AddImage(engine, name, canvas, {{0.5f, 0.5f}, {0, 0}, {300, 200}}, "button", Color{0.2f, 0.4f, 0.9f});
    GameObject& o = back.gameObject();
    o.SetActive(false);  // the component's creation waits for the activation below
    Transform* b = &back.transform();
    ui::AddImage(engine, "Icon", b, {}, "icon");
    white = &ui::AddLabel(engine, "Title", b, {}, "DAMAGE", 40, Color{1, 1, 1, 0.8f});
    red = &ui::AddLabel(engine, "Cost", b, {}, "10", 40, Color{1, 0, 0, 1});
    Image& hiddenImage = ui::AddImage(engine, "Hidden", b, {}, "icon");
    hidden = &ui::AddLabel(engine, "HiddenText", &hiddenImage.transform(), {}, "x", 40, Color{0, 1, 0, 1});
    hiddenImage.gameObject().SetActive(false);
    UIGreyscale& grey = o.AddComponent<UIGreyscale>();
    grey.grayScaleMaterial = material;
    o.SetActive(true);
    return grey;
  }

  Engine engine;
  Transform* canvas = nullptr;
  MaterialRef material;
  Label* white = nullptr;
  Label* red = nullptr;
  Label* hidden = nullptr;
};

TEST_F(GreyscaleTest, SetUpTakesTheActiveSubtreeWithOneMaterialCopyPerImage) {
  UIGreyscale& grey = MakeButton("Button");
  ASSERT_EQ(grey.images().size(), 2u);  // the button and its icon, not the hidden image
  ASSERT_EQ(grey.texts().size(), 2u);
  ASSERT_EQ(grey.buttonMaterials().size(), 2u);
  EXPECT_NE(grey.buttonMaterials()[0], material);
  EXPECT_NE(grey.buttonMaterials()[0], grey.buttonMaterials()[1]);
  EXPECT_EQ(grey.images()[0]->material(), grey.buttonMaterials()[0]);
  // Until the first switch the images show what the template holds.
  EXPECT_EQ(grey.buttonMaterials()[1]->GetFloat(kEffectAmount), 0.5f);
  EXPECT_EQ(white->color(), (Color{1, 1, 1, 0.8f}));
}

TEST_F(GreyscaleTest, GreyIsTheLuminanceOfTheSavedColourAndTwiceIsOnce) {
  UIGreyscale& grey = MakeButton("Button");
  grey.SetActive(false);
  grey.SetActive(false);
  EXPECT_EQ(white->color(), (Color{1, 1, 1, 0.8f}));  // white stays white, alpha kept
  EXPECT_EQ(red->color(), (Color{0.299f, 0.299f, 0.299f, 1}));
  for (const MaterialRef& m : grey.buttonMaterials()) {
    EXPECT_EQ(m->GetFloat(kEffectAmount), 1.0f);
    EXPECT_EQ(m->GetFloat(kBrightnessAmount), 1.0f);
  }
  EXPECT_EQ(hidden->color(), (Color{0, 1, 0, 1}));  // inactive at set-up: never switched
  EXPECT_EQ(material->GetFloat(kEffectAmount), 0.5f);  // the template is untouched
}

TEST_F(GreyscaleTest, TheNormalLookPutsBackTheSavedColours) {
  UIGreyscale& grey = MakeButton("Button");
  grey.SetActive(false);
  red->SetColor({0, 0, 1, 1});  // recoloured by other code
  grey.SetActive(true);
  EXPECT_EQ(red->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(grey.buttonMaterials()[0]->GetFloat(kEffectAmount), 0.0f);
  EXPECT_EQ(grey.buttonMaterials()[0]->GetFloat(kBrightnessAmount), 1.0f);
}

TEST_F(GreyscaleTest, TwoButtonsSwitchIndependently) {
  UIGreyscale& a = MakeButton("A");
  Label* aRed = red;
  UIGreyscale& b = MakeButton("B");
  a.SetActive(false);
  b.SetActive(true);
  EXPECT_EQ(a.buttonMaterials()[0]->GetFloat(kEffectAmount), 1.0f);
  EXPECT_EQ(b.buttonMaterials()[0]->GetFloat(kEffectAmount), 0.0f);
  EXPECT_EQ(aRed->color(), (Color{0.299f, 0.299f, 0.299f, 1}));
  EXPECT_EQ(red->color(), (Color{1, 0, 0, 1}));
}

// Switches the look in its creation step, before the greyscale component's own has run.
class EarlyCaller : public Component {
 public:
  Ref<UIGreyscale> grey;
  void OnCreate() override { grey->SetActive(false); }
};

TEST_F(GreyscaleTest, ASwitchBeforeItsCreationSetsUpOnceAndLaterLabelsAreNeverSwitched) {
  SpawnTemplate tpl;
  tpl.name = "Early";
  UIGreyscale* grey = nullptr;
  Label* caption = nullptr;
  tpl.build = [&](GameObject& root) {
    root.AddComponent<RectTransform>();
    root.AddComponent<Image>();
    caption = &ui::AddLabel(engine, "Caption", &root.transform(), {}, "A", 40, Color{1, 0, 0, 1});
    EarlyCaller& caller = root.AddComponent<EarlyCaller>();
    grey = &root.AddComponent<UIGreyscale>();
    caller.grey = Ref<UIGreyscale>(grey);
  };
  GameObject& made = engine.Instantiate(tpl, canvas);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->images().size(), 1u);  // set up once, by the early switch
  EXPECT_EQ(caption->color(), (Color{0.299f, 0.299f, 0.299f, 1}));
  Label& later = ui::AddLabel(engine, "Later", &made.transform(), {}, "B", 40, Color{1, 0, 0, 1});
  grey->SetActive(false);
  grey->SetActive(true);
  EXPECT_EQ(later.color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(caption->color(), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace hs::game
