// The Update and LateUpdate passes (components joining and leaving while a pass runs), what a
// dying object reports, and the promises HS_ASSERT checks in the debug and sanitizer builds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace hs {
namespace {

// Logs "<label>:update" / "<label>:late"; runs `onUpdate` in its Update.
class Ticker : public Component {
 public:
  Ticker(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}
  void Update() override {
    log_.push_back(label_ + ":update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_.push_back(label_ + ":late"); }
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>& log_;
  std::string label_;
};

// No frame hooks at all: it must never be called by a pass (and costs the passes nothing).
class Quiet : public Component {};

constexpr float kDt = 1.0f / 60;

// Three started tickers a, b, c (in that creation order); `during` runs inside a's Update in the
// second frame, and the log of that frame's Update pass is compared.
struct PassCase {
  const char* name;
  std::function<void(Ticker& a, Ticker& b, Ticker& c)> during;
  std::vector<std::string> updates;  // the second frame's Update pass
};

class PassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassTest, JoinsAndLeavesDuringAPassActAsAWalkOverEveryComponent) {
  std::vector<std::string> log;
  Engine engine;
  Ticker& a = engine.CreateObject("a").AddComponent<Ticker>(log, "a");
  Ticker& b = engine.CreateObject("b").AddComponent<Ticker>(log, "b");
  Ticker& c = engine.CreateObject("c").AddComponent<Ticker>(log, "c");
  engine.CreateObject("quiet").AddComponent<Quiet>();
  engine.Step(kDt);
  bool done = false;
  a.onUpdate = [&] {
    if (done) return;
    done = true;
    GetParam().during(a, b, c);
  };
  log.clear();
  engine.Step(kDt);
  std::vector<std::string> updates;
  for (const std::string& line : log)
    if (line.ends_with(":update")) updates.push_back(line);
  EXPECT_EQ(updates, GetParam().updates);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassTest,
    ::testing::Values(
        PassCase{"NothingChanges", [](Ticker&, Ticker&, Ticker&) {}, {"a:update", "b:update", "c:update"}},
        PassCase{"ALaterOneDisabledIsSkipped", [](Ticker&, Ticker& b, Ticker&) { b.SetEnabled(false); },
                 {"a:update", "c:update"}},
        PassCase{"ALaterOneHiddenAndShownAgainStillRuns",
                 [](Ticker&, Ticker& b, Ticker&) {
                   b.gameObject().SetActive(false);
                   b.gameObject().SetActive(true);
                 },
                 {"a:update", "b:update", "c:update"}},
        PassCase{"ALaterOneDestroyedAtOnceIsSkipped",
                 [](Ticker& a, Ticker&, Ticker& c) { a.engine().DestroyImmediate(c.gameObject()); },
                 {"a:update", "b:update"}},
        PassCase{"ItselfDisabledRunsNoMore", [](Ticker& a, Ticker&, Ticker&) { a.SetEnabled(false); },
                 {"a:update", "b:update", "c:update"}},
        // A new component is not started yet: it waits for the next frame's starts.
        PassCase{"ANewOneWaits",
                 [](Ticker& a, Ticker&, Ticker&) { a.engine().CreateObject("d").AddComponent<Quiet>(); },
                 {"a:update", "b:update", "c:update"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Passes, AStartedOneEnabledAgainDuringThePassRunsInItWhenItComesLater) {
  std::vector<std::string> log;
  Engine engine;
  Ticker& a = engine.CreateObject("a").AddComponent<Ticker>(log, "a");
  Ticker& b = engine.CreateObject("b").AddComponent<Ticker>(log, "b");
  Ticker& c = engine.CreateObject("c").AddComponent<Ticker>(log, "c");
  engine.Step(kDt);
  c.SetEnabled(false);
  a.SetEnabled(false);
  bool done = false;
  b.onUpdate = [&] {
    if (done) return;
    done = true;
    c.SetEnabled(true);  // after b: runs in this pass
    a.SetEnabled(true);  // before b: from the next pass
  };
  log.clear();
  engine.Step(kDt);
  engine.Step(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"b:update", "c:update", "a:late", "b:late", "c:late", "a:update",
                                           "b:update", "c:update", "a:late", "b:late", "c:late"}));
}

// Destruction: an object marked with Destroy is still part of the scene until the end of the
// frame; from the moment its destruction begins (its hooks run) it is not, and reports so
// everywhere alike.
class Witness : public Component {
 public:
  struct Seen {
    bool active = true, activeAndEnabled = true, foundByName = true, foundByType = true, alive = false;
  };
  explicit Witness(Seen& seen) : seen_(seen) {}
  void OnDestroy() override {
    Engine& e = engine();
    seen_.active = gameObject().activeInHierarchy();
    seen_.activeAndEnabled = isActiveAndEnabled();
    seen_.foundByName = e.FindObject(gameObject().name) != nullptr;
    seen_.foundByType = e.FindObjectOfType<Witness>() != nullptr;
    seen_.alive = e.IsAlive(objectId());
  }

 private:
  Seen& seen_;
};

TEST(Destruction, ADyingObjectIsOutOfTheSceneEverywhereButItsHandlesStillReachIt) {
  Engine engine;
  Witness::Seen seen;
  GameObject& o = engine.CreateObject("witness");
  o.AddComponent<Witness>(seen);
  engine.Destroy(o);
  // Marked: still here until the end of the frame.
  EXPECT_EQ(o.destroyState(), DestroyState::Marked);
  EXPECT_TRUE(o.activeInHierarchy());
  EXPECT_EQ(engine.FindObject("witness"), &o);
  engine.Step(kDt);
  EXPECT_FALSE(seen.active);
  EXPECT_FALSE(seen.activeAndEnabled);
  EXPECT_FALSE(seen.foundByName);
  EXPECT_FALSE(seen.foundByType);
  EXPECT_TRUE(seen.alive);  // its hooks may still use its handles
  EXPECT_EQ(engine.FindObject("witness"), nullptr);
}

// A dying object cannot be shown again by its own hooks: nothing re-enters its destruction.
class Reviver : public Component {
 public:
  explicit Reviver(std::vector<std::string>& log) : log_(log) {}
  void OnEnable() override { log_.push_back("enable"); }
  void OnDisable() override {
    log_.push_back("disable");
    gameObject().SetActive(false);  // hide and show again: while alive this enables it once more
    gameObject().SetActive(true);
  }
  void OnDestroy() override { log_.push_back("destroy"); }

 private:
  std::vector<std::string>& log_;
};

TEST(Destruction, ItsHooksCannotShowADyingObjectAgain) {
  std::vector<std::string> log;
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  o.AddComponent<Reviver>(log);
  engine.DestroyImmediate(o);
  EXPECT_EQ(log, (std::vector<std::string>{"enable", "disable", "destroy"}));
}

// The promises HS_ASSERT checks (on in the debug and sanitizer builds).
class AssertTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(HS_ASSERTS)
    GTEST_SKIP() << "HS_ASSERT is off in this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

class SomeSystem final : public System {
 public:
  void Step(Engine&) override {}
};

TEST_F(AssertTest, BrokenPromisesStopTheProgramNamingThePromise) {
  EXPECT_DEATH(
      {
        Engine engine;
        GameObject& o = engine.CreateObject("o");
        const Ref<Quiet> ref(o.AddComponent<Quiet>());
        engine.DestroyImmediate(o);
        (void)*ref;
      },
      "Ref: the object is gone");
  EXPECT_DEATH(
      {
        Engine engine;
        engine.AddSystem(SystemPhase::Late, std::make_unique<SomeSystem>());
        engine.AddSystem(SystemPhase::Late, std::make_unique<SomeSystem>());
      },
      "already has a system of this type");
  EXPECT_DEATH(
      {
        Engine engine;
        engine.AddScene({"only", nullptr});
        engine.LoadScene(1);
      },
      "no scene with that build index");
}

}  // namespace
}  // namespace hs
