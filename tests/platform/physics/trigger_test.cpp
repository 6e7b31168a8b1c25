// Trigger contacts: enter once, nothing while staying or on leaving, again on re-entering; both
// sides and all their components hear it with the other's collider (and so its tag); switching
// shapes off; objects destroyed in the middle of a contact or by a handler.
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace hs::physics_test {
namespace {

// Writes "<own object> <- <other object>:<other tag>" for every contact entered.
class ContactLog : public Component {
 public:
  explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override {
    log_.push_back(gameObject().name + " <- " + other.gameObject().name + ":" + other.gameObject().tag);
    if (onEnter) onEnter(other);
  }
  std::function<void(Collider&)> onEnter;

 private:
  std::vector<std::string>& log_;
};

class TriggerTest : public PhysicsTest {
 protected:
  // An enemy walking down the lane: a trigger capsule, logged.
  ContactLog& Enemy(std::string name, Vec3 position) {
    GameObject& o = Object(std::move(name), position);
    o.AddComponent<CapsuleCollider>(0.5f, 2.0f).SetTrigger(true);
    return o.AddComponent<ContactLog>(log);
  }
  // The wall across the lane at z = 0: a solid box tagged "Wall", logged.
  ContactLog& Wall() {
    GameObject& o = Object("wall", {0, 1, 0});
    o.tag = "Wall";
    o.AddComponent<BoxCollider>(Vec3{20, 2, 1});
    return o.AddComponent<ContactLog>(log);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TriggerTest, EntersOnceNotWhileStayingNorOnLeavingAndAgainOnReEntering) {
  Wall();
  ContactLog& enemy = Enemy("enemy", {0, 1, 3});
  enemy.gameObject().tag = "Enemy";
  Transform& t = enemy.transform();
  Steps(2);
  EXPECT_EQ(Take(), Log{});

  t.SetPosition({0, 1, 1});  // the capsule's side reaches z = 0.5: touching the wall's face
  engine.Step(kDt);
  EXPECT_EQ(Take(), (Log{"wall <- enemy:Enemy", "enemy <- wall:Wall"}));
  EXPECT_EQ(world.contactCount(), 1u);

  t.SetPosition({0.5f, 1, 0.8f});  // staying, and moving inside the contact
  Steps(3);
  EXPECT_EQ(Take(), Log{});

  t.SetPosition({0, 1, 5});  // leaving
  Steps(2);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(world.contactCount(), 0u);

  t.SetPosition({0, 1, 0.9f});  // back again
  engine.Step(kDt);
  EXPECT_EQ(Take(), (Log{"wall <- enemy:Enemy", "enemy <- wall:Wall"}));
}

TEST_F(TriggerTest, EveryComponentOfBothObjectsHearsAndCanCompareTheTag) {
  Wall();
  ContactLog& enemy = Enemy("enemy", {0, 1, 0});
  int walls = 0;
  enemy.onEnter = [&](Collider& other) { walls += other.gameObject().CompareTag("Wall"); };
  enemy.gameObject().AddComponent<ContactLog>(log);  // a second listener on the same object
  engine.Step(kDt);
  EXPECT_EQ(Take(), (Log{"wall <- enemy:Untagged", "enemy <- wall:Wall", "enemy <- wall:Wall"}));
  EXPECT_EQ(walls, 1);
}

TEST(TriggerPairs, OnlyContactsInvolvingATriggerAndOnlyOnePerPair) {
  const struct {
    const char* name;
    bool firstTrigger, secondTrigger;
    size_t contacts;
  } cases[] = {{"solid and solid", false, false, 0}, {"trigger and solid", true, false, 1},
               {"trigger and trigger", true, true, 1}};
  for (const auto& c : cases) {
    Engine e;
    PhysicsWorld& w = PhysicsWorld::Install(e);
    std::vector<std::string> heard;
    GameObject& a = e.CreateObject("a");
    a.AddComponent<SphereCollider>(1.0f).SetTrigger(c.firstTrigger);
    a.AddComponent<ContactLog>(heard);
    GameObject& b = e.CreateObject("b");
    b.transform().SetPosition({1.5f, 0, 0});
    b.AddComponent<SphereCollider>(1.0f).SetTrigger(c.secondTrigger);
    e.Step(kDt);
    EXPECT_EQ(w.contactCount(), c.contacts) << c.name;
    EXPECT_EQ(heard.size(), c.contacts) << c.name;
  }
}

TEST_F(TriggerTest, ShapesOfOneObjectAndIgnoredLayersMakeNoContact) {
  GameObject& both = Object("both", {30, 0, 0});
  both.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
  both.AddComponent<BoxCollider>();
  both.AddComponent<ContactLog>(log);
  Enemy("ghost", {0, 1, 0}).gameObject().SetLayer(5);
  Wall();
  world.IgnoreLayerCollision(5, 0);
  Steps(2);
  EXPECT_EQ(Take(), Log{});
  world.IgnoreLayerCollision(5, 0, false);
  engine.Step(kDt);
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(TriggerTest, SwitchingAShapeOffEndsItsContact) {
  Wall();
  ContactLog& enemy = Enemy("enemy", {0, 1, 0});
  Collider& capsule = *enemy.gameObject().GetComponent<Collider>();
  engine.Step(kDt);
  EXPECT_EQ(Take().size(), 2u);

  capsule.SetEnabled(false);  // switched off: no contacts at all
  Steps(2);
  EXPECT_EQ(Take(), Log{});
  capsule.SetEnabled(true);  // switched on inside the wall: a new contact
  engine.Step(kDt);
  EXPECT_EQ(Take().size(), 2u);

  capsule.SetTrigger(false);  // no trigger left in the pair
  engine.Step(kDt);
  EXPECT_EQ(world.contactCount(), 0u);
  capsule.SetTrigger(true);
  engine.Step(kDt);
  EXPECT_EQ(Take().size(), 2u);
}

TEST(TriggerPairs, DestroyedObjectsInTheMiddleOfAContactAreForgotten) {
  const struct {
    const char* how;
    std::function<void(Engine&, GameObject&)> destroy;
  } cases[] = {
      {"at once", [](Engine& e, GameObject& o) { e.DestroyImmediate(o); }},
      {"at the frame's end", [](Engine& e, GameObject& o) { e.Destroy(o); }},
      {"after a delay", [](Engine& e, GameObject& o) { e.Destroy(o, 2 * kDt); }},
  };
  for (const auto& c : cases) {
    Engine e;
    PhysicsWorld& w = PhysicsWorld::Install(e);
    std::vector<std::string> heard;
    GameObject& wall = e.CreateObject("wall");
    wall.AddComponent<BoxCollider>(Vec3{20, 2, 1});
    wall.AddComponent<ContactLog>(heard);
    GameObject& enemy = e.CreateObject("enemy");
    enemy.AddComponent<CapsuleCollider>().SetTrigger(true);
    e.Step(kDt);
    ASSERT_EQ(heard.size(), 1u) << c.how;
    c.destroy(e, enemy);
    for (int i = 0; i < 5; ++i) e.Step(kDt);
    EXPECT_EQ(heard.size(), 1u) << c.how;
    EXPECT_EQ(w.colliderCount(), 1u) << c.how;
    EXPECT_EQ(w.contactCount(), 0u) << c.how;
  }
}

TEST_F(TriggerTest, AHandlerThatDestroysObjectsStopsTheirPendingReports) {
  // A barrel reaches the wall and an enemy in the same step. It blows up on the wall (destroying
  // itself at once); the wall's side of that contact and the barrel-enemy contact are skipped.
  ContactLog& barrel = Enemy("barrel", {0, 1, 0});
  Wall();
  Enemy("enemy", {0.8f, 1, 0});
  barrel.onEnter = [&](Collider& other) {
    if (other.gameObject().CompareTag("Wall")) engine.DestroyImmediate(barrel.gameObject());
  };
  engine.Step(kDt);
  // The enemy and the wall still meet: that pair is between two live objects.
  EXPECT_EQ(Take(), (Log{"barrel <- wall:Wall", "wall <- enemy:Untagged", "enemy <- wall:Wall"}));
  Steps(2);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(TriggerTest, AHandlerMaySwitchShapesAndMakeNewOnesSafely) {
  Wall();
  ContactLog& enemy = Enemy("enemy", {0, 1, 0});
  bool first = true;
  enemy.onEnter = [&](Collider& other) {
    if (!first) return;
    first = false;
    other.SetEnabled(false);                      // the wall's shape off, mid-report
    Ball("spawned", {0, 1, 0}).SetTrigger(true);  // a new trigger where the wall was
    (void)world.OverlapSphere({0, 1, 0}, 5);      // and a query
  };
  engine.Step(kDt);
  EXPECT_EQ(Take(), (Log{"wall <- enemy:Untagged", "enemy <- wall:Wall"}));
  Steps(2);  // the wall is off: the new trigger meets only the enemy, which has a listener
  EXPECT_EQ(Take(), (Log{"enemy <- spawned:Untagged"}));
}

TEST_F(TriggerTest, AFallingBodyEntersInTheStepThatBringsItIn) {
  GameObject& zone = Object("zone", {0, 1, 0});
  zone.AddComponent<BoxCollider>(Vec3{4, 2, 4}).SetTrigger(true);
  zone.AddComponent<ContactLog>(log);
  GameObject& ball = Object("ball", {0, 2.6f, 0});
  ball.AddComponent<SphereCollider>(0.5f);
  ball.AddComponent<Rigidbody>();
  int steps = 0;
  while (log.empty() && steps < 60) {
    engine.Step(kDt);
    ++steps;
  }
  ASSERT_EQ(Take(), (Log{"zone <- ball:Untagged"}));
  // The report came in the very step whose move made the shapes touch (top of the zone: y = 2).
  EXPECT_LE(ball.transform().position().y - 0.5f, 2.0f);
  EXPECT_GT(ball.transform().position().y - 0.5f + 9.81f * steps * kDt * kDt, 2.0f);
}

}  // namespace
}  // namespace hs::physics_test
