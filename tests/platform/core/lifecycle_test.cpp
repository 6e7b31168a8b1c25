// The lifecycle and the frame order: creation before first-frame steps, starts before updates,
// objects created inactive, components added mid-frame, destruction and creation while iterating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace hs {
namespace {

// Where recorders write, set to the running test's log. TearDown clears it before the fixture's
// members are destroyed, so whatever the engine's destructor calls on leftover recorders is not
// logged.
std::vector<std::string>* g_log = nullptr;

// Writes "label:call" for each lifecycle call it receives, so a test can compare the whole order
// across objects as one list of strings.
class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : label(std::move(name)) {}
  std::string label;
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  // Logs before running the hook, so that whatever the hook causes, such as another object's
  // creation, appears after this update in the log.
  void Update() override { Log("update"); if (onUpdate) onUpdate(*this); }
  void LateUpdate() override { Log("late"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  std::function<void(Recorder&)> onUpdate;

 private:
  void Log(const char* what) { if (g_log) g_log->push_back(label + ":" + what); }
};

Recorder& AddRecorder(GameObject& o, std::string label) {
  return o.AddComponent<Recorder>(std::move(label));
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  // Declared before the engine and so destroyed after it: the log outlives the components that
  // write to it.
  std::vector<std::string> log;
  Engine engine;
  static constexpr float kDt = 1.0f / 60;
};

TEST_F(LifecycleTest, SceneObjectsAllCreatedBeforeAnyStarts) {
  engine.AddScene({"two", [](Engine& e) {
                     AddRecorder(e.CreateObject("a"), "a");
                     AddRecorder(e.CreateObject("b"), "b");
                   }});
  engine.LoadScene(0);
  engine.Step(kDt);  // built at the end of this frame
  engine.Step(kDt);
  // Create and enable run together for one object before the next is made, so "a" cannot find "b"
  // in OnCreate. Start, update and late update go phase by phase over both objects, so OnStart can
  // rely on the whole scene being there.
  const std::vector<std::string> expected{"a:create", "a:enable", "b:create", "b:enable", "a:start",
                                          "b:start",  "a:update", "b:update", "a:late",   "b:late"};
  EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
  GameObject& o = engine.CreateObject("sleeper");
  o.SetActive(false);
  // Adding a component to an inactive object holds back even OnCreate, as the empty log after a
  // whole frame shows.
  AddRecorder(o, "s");
  engine.Step(kDt);
  EXPECT_TRUE(log.empty());
  o.SetActive(true);
  engine.Step(kDt);
  const std::vector<std::string> expected{"s:create", "s:enable", "s:start", "s:update", "s:late"};
  EXPECT_EQ(log, expected);
  log.clear();
  o.SetActive(false);
  o.SetActive(true);
  // No frame is stepped after the log is cleared, so the disable and enable calls come from within
  // SetActive itself.
  EXPECT_EQ(log, (std::vector<std::string>{"s:disable", "s:enable"}));  // created and started once
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
  GameObject& host = engine.CreateObject("host");
  Recorder& r = AddRecorder(host, "h");
  bool added = false;
  r.onUpdate = [&](Recorder& self) {
    // The hook runs in each update of "h"; without this guard the second frame would add another
    // "n".
    if (added) return;
    added = true;
    AddRecorder(self.gameObject().engine().CreateObject("late"), "n");
  };
  engine.Step(kDt);
  engine.Step(kDt);
  // "n" is created and enabled on the spot, in the middle of the update of "h", but gets neither
  // an update nor a late update in that frame. Its start opens the next frame, ahead of the
  // updates of both objects.
  const std::vector<std::string> expected{
      "h:create", "h:enable", "h:start", "h:update", "n:create", "n:enable", "h:late",
      "n:start",  "h:update", "n:update", "h:late",  "n:late"};
  EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, DestroyDuringUpdateWaitsForTheEndOfTheFrame) {
  Recorder& a = AddRecorder(engine.CreateObject("a"), "a");
  Recorder& b = AddRecorder(engine.CreateObject("b"), "b");
  Ref<Recorder> refB(b);
  engine.Step(kDt);
  log.clear();
  // "a" was created first and updates first, so "b" is marked while its own update is still to
  // come. That is what shows that a marked object finishes its frame.
  a.onUpdate = [&](Recorder& self) { self.engine().Destroy(b.gameObject()); };
  engine.Step(kDt);
  // b still updates in the frame it was marked and is destroyed at its end.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "a:late", "b:late", "b:disable",
                                           "b:destroy"}));
  EXPECT_FALSE(refB);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame) {
  Recorder& a = AddRecorder(engine.CreateObject("a"), "a");
  Recorder& b = AddRecorder(engine.CreateObject("b"), "b");
  // A full frame first gets creation and start out of the way, so the log below holds one ordinary
  // frame.
  engine.Step(kDt);
  log.clear();
  a.onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    self.engine().DestroyImmediate(b.gameObject());
  };
  engine.Step(kDt);
  // The disable and destroy calls of "b" come inside the update of "a", before the late updates
  // begin, and "b" gets no update of its own.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:disable", "b:destroy", "a:late"}));
  EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  GameObject& o = engine.CreateObject("o");
  const ObjectId id = o.id();
  engine.Destroy(o, 0.5f);
  // The scale is set after the destroy was asked for and still counts, so the delay is measured in
  // game time as frames pass, not turned into real time at the call.
  engine.clock().SetTimeScale(0.5f);
  int frames = 0;
  // The cap ends the loop if the object is never destroyed; the count then fails the check instead
  // of hanging the test.
  while (engine.IsAlive(id) && frames < 1000) {
    engine.Step(kDt);
    ++frames;
  }
  EXPECT_EQ(frames, 60);  // 0.5 s of game time at half speed is one real second
}

TEST_F(LifecycleTest, HandlesStayEmptyWhenTheirSlotIsReused) {
  GameObject& first = engine.CreateObject("first");
  const ObjectId old = first.id();
  engine.DestroyImmediate(first);
  engine.Step(kDt);
  GameObject& second = engine.CreateObject("second");
  // Both ids share an index here, so code that compares or stores the index alone would take the
  // second object for the first.
  EXPECT_EQ(second.id().index, old.index);  // the slot is reused...
  EXPECT_FALSE(engine.IsAlive(old));        // ...but the old id stays dead
  EXPECT_EQ(engine.Resolve(old), nullptr);
  Engine other;  // ids never resolve in another engine
  EXPECT_FALSE(other.IsAlive(second.id()));
}

TEST_F(LifecycleTest, LoadSceneDestroysTheOldSceneAndKeepsTheClocks) {
  engine.AddScene({"a", [](Engine& e) { AddRecorder(e.CreateObject("in-a"), "a"); }});
  engine.AddScene({"b", [](Engine& e) { e.CreateObject("in-b"); }});
  engine.LoadScene(0);
  engine.clock().SetTimeScale(1.55f);
  for (int i = 0; i < 30; ++i) engine.Step(kDt);
  const double before = engine.clock().time();
  engine.LoadScene(1);
  // LoadScene only asks for the change. This one step ends by destroying the old scene and
  // building the new one, so the checks below need no further frame.
  engine.Step(kDt);
  EXPECT_EQ(engine.FindObject("in-a"), nullptr);
  EXPECT_NE(engine.FindObject("in-b"), nullptr);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.55f);
  EXPECT_GT(engine.clock().time(), before);
  // Shows that the old object went through OnDestroy and was not merely dropped from the lookup by
  // name.
  EXPECT_NE(std::find(log.begin(), log.end(), "a:destroy"), log.end());
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
  GameObject& hidden = engine.CreateObject("hidden");
  AddRecorder(hidden, "h");
  hidden.SetActive(false);
  // The hidden object was made first, so a search that ignored the active state would return it
  // here and again below.
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
  Recorder& shown = AddRecorder(engine.CreateObject("shown"), "s");
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &shown);
  // Passing true takes in inactive objects as well, hence both recorders.
  EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
}

}  // namespace
}  // namespace hs
