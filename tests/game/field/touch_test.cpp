// The tap dispatcher: which object a press reaches, and when.
#include <cctype>

#include "game/field/touch_manager.h"
#include "game/field/touchable.h"
#include "game/hud/ui_manager.h"
#include "tests/game/field/field_fixture.h"

namespace hs::game {
namespace {

using testing::FieldFixture;

// Puts sphere targets before the camera, presses on the screen and counts the Touch calls that
// arrive. TouchLayout runs one tap against each row of a table of targets lined up on the central
// ray; TouchTiming uses a single target to check a held press and a paused game. In both, a frame
// must pass between making the shapes and pressing, or the tap would not find them.
constexpr int kTappable = 10;  // the coins' layer in the repository's content
constexpr int kOther = 3;      // a layer taps ignore

class Tappable : public Component, public ITouchable {
 public:
  int touches = 0;
  void Touch() override { ++touches; }
};

// An object on the ray through the screen's centre, `distance` units from the camera.
struct Placed {
  // Measured to the sphere's centre; its radius is 0.5, so 100.8 puts the near side at 100.3, out
  // of reach, and 99.8 puts it at 99.3.
  float distance;
  int layer;
  bool touchable = true;
  bool shapeOn = true;
  bool highlighted = false;  // the touch manager's highlighted object (a tutorial step's)
};

struct Layout {
  const char* name;
  std::vector<Placed> objects;
  // Counts in the order of the list, not by distance.
  int touched;  // index of the one object a tap reaches, or -1
};

class TouchLayout : public FieldFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(TouchLayout, OneTapReachesTheNearestTappableShapeOnly) {
  LoadAt(2);
  const Vec2 centre{540, 960};
  const Ray ray = camera().ScreenPointToRay(centre);
  std::vector<Tappable*> made;
  for (const Placed& p : GetParam().objects) {
    GameObject& o = engine.CreateObject("Target");
    o.SetLayer(p.layer);
    o.transform().SetPosition(ray.GetPoint(p.distance));
    auto& shape = o.AddComponent<SphereCollider>(0.5f);
    // A null entry keeps the indices in step with the layout's list, on which the comparison with
    // touched relies.
    made.push_back(p.touchable ? &o.AddComponent<Tappable>() : nullptr);
    shape.SetEnabled(p.shapeOn);
    if (p.highlighted) UIManager::Instance(engine)->highlighted = Ref<GameObject>(o);
  }
  Step();  // the shapes join the world
  TapAt(centre);
  // Handles the release that TapAt has queued, so a second touch on release would be counted as
  // well.
  Step();
  for (size_t i = 0; i < made.size(); ++i) {
    if (!made[i]) continue;
    EXPECT_EQ(made[i]->touches, static_cast<int>(i) == GetParam().touched ? 1 : 0) << GetParam().name << " #" << i;
  }
}

// The highlighted object wins even from behind another, but only while its shape is on, within 100
// units and on a tappable layer. Otherwise the nearest tappable shape gets the tap.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchLayout,
    ::testing::Values(
        Layout{"front one of two", {{20, kTappable}, {30, kTappable}}, 0},
        Layout{"beyond 100 units", {{100.8f, kTappable}}, -1},
        Layout{"just inside 100 units", {{99.8f, kTappable}}, 0},
        Layout{"other layer neither touched nor in the way", {{20, kOther}, {30, kTappable}}, 1},
        Layout{"shape switched off", {{20, kTappable, true, false}, {30, kTappable}}, 1},
        Layout{"tappable layer without a tappable component", {{20, kTappable, false}}, -1},
        Layout{"empty ground", {}, -1},
        Layout{"the highlighted one behind another", {{20, kTappable}, {30, kTappable, true, true, true}}, 1},
        Layout{"the highlighted one in front", {{20, kTappable, true, true, true}, {30, kTappable}}, 0},
        Layout{"highlighted but switched off", {{20, kTappable}, {30, kTappable, true, false, true}}, 0},
        Layout{"highlighted beyond 100 units", {{20, kTappable}, {100.8f, kTappable, true, true, true}}, 0},
        Layout{"highlighted on a layer taps ignore", {{20, kTappable}, {30, kOther, true, true, true}}, 0}),
    [](const ::testing::TestParamInfo<Layout>& param) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "front one of
      // two" becomes "front_one_of_two". Two layouts must not end up with the same result.
      std::string n = param.param.name;
      // The cast matters because isalnum is undefined for negative char values.
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

class TouchTiming : public FieldFixture {
 protected:
  void SetUp() override {
    LoadAt(2);
    GameObject& o = engine.CreateObject("Target");
    o.SetLayer(kTappable);
    o.transform().SetPosition({0, 2, 30});
    o.AddComponent<SphereCollider>(1.0f);
    target = &o.AddComponent<Tappable>();
    Step();
  }
  Tappable* target = nullptr;
};

TEST_F(TouchTiming, AFingerHeldDownTouchesOnceInTheFrameOfThePress) {
  // No release is queued, so the pointer stays down through the later frames.
  engine.input().QueuePointerDown(ScreenOf({0, 2, 30}));
  Step();
  EXPECT_EQ(target->touches, 1);
  Step(30);  // still held, never released
  EXPECT_EQ(target->touches, 1);
}

TEST_F(TouchTiming, ATapWhilePausedIsStillDispatched) {
  engine.clock().SetTimeScale(0);
  TapAt(ScreenOf({0, 2, 30}));
  EXPECT_EQ(target->touches, 1);
}

}  // namespace
}  // namespace hs::game
