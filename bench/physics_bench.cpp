// physics_bench.cpp: cost of the physics world, beside Bullet (libbullet-dev) on the same scene.
//
// The scene is a busy lane: 500 static boxes of assorted sizes and headings, 300 enemy capsules
// walking down the lane (moved by the game each step, as kinematic objects), 8 bouncing balls, a
// trigger wall across the lane that the enemies walk into, and the ground. Both worlds are built
// from one list of numbers, so they hold the same shapes at the same places.
//
//   Raycast/ours|bullet       one ray from the camera through a point of the lane, 100 units
//                             long, nearest hit (ours: Raycast; Bullet: rayTest with
//                             ClosestRayResultCallback). Both see every shape but the ground, which
//                             in ours is a plane for the bodies only; Bullet's ground plane is
//                             filtered out of its queries and paired with the balls only.
//   OverlapSphere/ours|bullet every shape overlapping a sphere of radius 3 on the lane (ours:
//                             OverlapSphere into a reused vector, sorted by switch-on order;
//                             Bullet: contactTest of a btSphereShape object that is not in the
//                             world, which runs the broadphase AABB test and then the exact
//                             collision algorithm per candidate, collecting the objects whose
//                             contact points lie at distance <= 0: Bullet also reports near misses).
//   Step/ours|bullet/enemy_triggers:N
//                             one frame of physics: move the 300 capsules, then ours:
//                             PhysicsWorld::Step (re-read poses, one fixed step of the balls with
//                             bounces, trigger contacts); Bullet: stepSimulation(dt, 0) (one step
//                             of exactly dt) and a walk over its contact manifolds for the touching
//                             pairs that involve a sensor, which is what a trigger-contact report is
//                             made from. N = 0: the wall is the only trigger, the enemies are
//                             kinematic solids (Bullet pairs them with the sensor wall only). N = 1:
//                             the enemies are triggers too (Bullet: kinematic sensors paired with
//                             everything), so every enemy is tested against its neighbours.
//   Sync/ours                 the part of our step that re-reads the poses of the 809 shapes after
//                             the capsules moved (there is no transform-changed flag to read).
//   The balls are thrown again every 120 steps in both worlds so neither settles (Bullet would put
//   resting bodies to sleep, ours has no sleeping). Bullet's queries, with its collision margins,
//   differ from ours on a few grazing rays; hit_rate, found and trigger_contacts are reported so that
//   the two worlds can be seen to answer the same questions.
//
// Goal: ours at most 1.0x Bullet's median for each. Run:
//   ./bench/physics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kLaneLength = 120;
constexpr float kEnemySpeed = 1.5f;  // m/s, towards the wall at z = 2
constexpr float kEnemyRadius = 0.4f, kEnemyHeight = 1.8f;
constexpr float kBallRadius = 0.25f;
constexpr int kRethrowEvery = 120;
constexpr int kQueries = 256;

// ---- the scene, as numbers ----------------------------------------------------------------------

struct BoxPlace {
  hs::Vec3 center, size;
  float yawDegrees;
};
struct BallStart {
  hs::Vec3 position, velocity;
};

struct SceneLayout {
  std::vector<BoxPlace> boxes;
  std::vector<hs::Vec3> enemies;
  std::vector<BallStart> balls;
  hs::Vec3 wallCenter{0, 1.5f, 2}, wallSize{30, 3, 1};
  std::vector<hs::Ray> rays;
  std::vector<hs::Vec3> spheres;
  float sphereRadius = 3;

  SceneLayout() {
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 500; ++i) {
      const hs::Vec3 size{uniform(0.5f, 2.5f), uniform(0.5f, 2.5f), uniform(0.5f, 2.5f)};
      boxes.push_back({{uniform(-15, 15), size.y / 2, uniform(5, kLaneLength)}, size, uniform(0, 90)});
    }
    for (int i = 0; i < 300; ++i) enemies.push_back({uniform(-12, 12), kEnemyHeight / 2, uniform(3, kLaneLength)});
    for (int i = 0; i < 8; ++i)
      balls.push_back({{uniform(-10, 10), uniform(2, 5), uniform(10, 60)}, {uniform(-4, 4), uniform(2, 6), uniform(-4, 4)}});
    const hs::Vec3 camera{0, 18, -12};
    for (int i = 0; i < kQueries; ++i) {
      const hs::Vec3 target{uniform(-15, 15), 0, uniform(0, 100)};
      rays.push_back({camera, hs::Normalized(target - camera)});
      spheres.push_back({uniform(-15, 15), 1, uniform(0, kLaneLength)});
    }
  }

  // Where enemy i stands after `step` steps: walking towards z = 0, back to the far end after.
  static float EnemyZ(float startZ, int64_t step) {
    float z = startZ - kEnemySpeed * kDt * static_cast<float>(step % 100000);
    z = std::fmod(z, kLaneLength);
    return z < 0 ? z + kLaneLength : z;
  }
};

const SceneLayout& Layout() {
  static const SceneLayout layout;
  return layout;
}

// ---- ours ---------------------------------------------------------------------------------------

class OurScene {
 public:
  OurScene(const SceneLayout& layout, bool triggerEnemies = false)
      : layout_(layout), world_(hs::PhysicsWorld::Install(engine_)) {
    for (const BoxPlace& b : layout.boxes) {
      hs::GameObject& o = engine_.CreateObject("box");
      o.transform().SetPosition(b.center);
      o.transform().SetEulerAngles({0, b.yawDegrees, 0});
      o.AddComponent<hs::BoxCollider>(b.size);
    }
    for (const hs::Vec3& p : layout.enemies) {
      hs::GameObject& o = engine_.CreateObject("enemy");
      o.transform().SetPosition(p);
      o.AddComponent<hs::CapsuleCollider>(kEnemyRadius, kEnemyHeight).SetTrigger(triggerEnemies);
      enemies_.push_back(&o.transform());
    }
    hs::GameObject& wall = engine_.CreateObject("wall");
    wall.tag = "Wall";
    wall.transform().SetPosition(layout.wallCenter);
    wall.AddComponent<hs::BoxCollider>(layout.wallSize).SetTrigger(true);
    for (size_t i = 0; i < layout.balls.size(); ++i) {
      hs::GameObject& o = engine_.CreateObject("ball");
      o.AddComponent<hs::SphereCollider>(kBallRadius);
      balls_.push_back(&o.AddComponent<hs::Rigidbody>());
    }
    ThrowBalls();
    engine_.clock().Advance(kDt);  // every step below lasts one fixed step
  }

  hs::PhysicsWorld& world() { return world_; }

  void Step() {
    MoveEnemies();
    if (step_ % kRethrowEvery == 0) ThrowBalls();
    world_.Step(engine_);
  }
  void MoveEnemies() {
    ++step_;
    for (size_t i = 0; i < enemies_.size(); ++i) {
      const hs::Vec3 start = layout_.enemies[i];
      enemies_[i]->SetPosition({start.x, start.y, SceneLayout::EnemyZ(start.z, step_)});
    }
  }

 private:
  void ThrowBalls() {
    for (size_t i = 0; i < balls_.size(); ++i) {
      balls_[i]->transform().SetPosition(layout_.balls[i].position);
      balls_[i]->SetVelocity(layout_.balls[i].velocity);
    }
  }

  const SceneLayout& layout_;
  hs::Engine engine_;
  hs::PhysicsWorld& world_;
  std::vector<hs::Transform*> enemies_;
  std::vector<hs::Rigidbody*> balls_;
  int64_t step_ = 0;
};

// ---- Bullet -------------------------------------------------------------------------------------

btVector3 Bt(hs::Vec3 v) { return {v.x, v.y, v.z}; }

class BulletScene {
 public:
  static constexpr int kGroundGroup = 64;  // kept out of the queries (ours has no ground shape)
  static constexpr int kQueryMask = btBroadphaseProxy::AllFilter & ~kGroundGroup;

  BulletScene(const SceneLayout& layout, bool triggerEnemies = false)
      : layout_(layout), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity({0, -9.81f, 0});
    for (const BoxPlace& b : layout.boxes)
      AddStatic(Shape(std::make_unique<btBoxShape>(Bt(b.size * 0.5f))), b.center, b.yawDegrees);
    auto* capsule = Shape(std::make_unique<btCapsuleShape>(kEnemyRadius, kEnemyHeight - 2 * kEnemyRadius));
    for (const hs::Vec3& p : layout.enemies) enemies_.push_back(AddKinematic(capsule, p, triggerEnemies));
    AddWall(layout);
    auto* ground = Shape(std::make_unique<btStaticPlaneShape>(btVector3{0, 1, 0}, 0));
    btRigidBody* groundBody = NewBody(0, ground, {0, 0, 0}, 0);
    world_.addRigidBody(groundBody, kGroundGroup, btBroadphaseProxy::DefaultFilter);  // balls only, like ours
    auto* ballShape = Shape(std::make_unique<btSphereShape>(kBallRadius));
    for (const BallStart& b : layout.balls) {
      btRigidBody* ball = NewBody(1, ballShape, b.position, 0);
      world_.addRigidBody(ball);
      balls_.push_back(ball);
    }
    ThrowBalls();
    probe_.setCollisionShape(Shape(std::make_unique<btSphereShape>(layout.sphereRadius)));
  }

  ~BulletScene() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
      btCollisionObject* o = world_.getCollisionObjectArray()[i];
      world_.removeCollisionObject(o);
      delete o;
    }
  }
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDiscreteDynamicsWorld& world() { return world_; }
  btCollisionObject& probe() { return probe_; }

  // Every object a contact test touches. Bullet reports contact points, and the points of one
  // pair come in a row, so a repeat of the previous object is dropped.
  struct Touched : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> objects;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (point.getDistance() > 0) return 0;  // Bullet also reports near misses, within a margin
      const btCollisionObject* other = b->getCollisionObject();
      if (other == probe) other = a->getCollisionObject();
      if (objects.empty() || objects.back() != other) objects.push_back(other);
      return 0;
    }
    const btCollisionObject* probe = nullptr;
  };

  void Step() {
    ++step_;
    if (step_ % kRethrowEvery == 0) ThrowBalls();
    for (size_t i = 0; i < enemies_.size(); ++i) {
      const hs::Vec3 start = layout_.enemies[i];
      btTransform t = enemies_[i]->getWorldTransform();
      t.setOrigin({start.x, start.y, SceneLayout::EnemyZ(start.z, step_)});
      enemies_[i]->setWorldTransform(t);
    }
    world_.stepSimulation(kDt, 0);
    CountSensorContacts();
  }
  [[nodiscard]] int sensorContacts() const { return sensorContacts_; }

 private:
  btCollisionShape* Shape(std::unique_ptr<btCollisionShape> shape) {
    shapes_.push_back(std::move(shape));
    return shapes_.back().get();
  }
  static btRigidBody* NewBody(float mass, btCollisionShape* shape, hs::Vec3 position, float yawDegrees) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_restitution = mass > 0 ? 0.5f : 1.0f;  // Bullet multiplies the two: 0.5 on every bounce
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(Bt(position));
    info.m_startWorldTransform.setRotation(btQuaternion(btVector3(0, 1, 0), yawDegrees * hs::kDegToRad));
    return new btRigidBody(info);
  }
  void AddStatic(btCollisionShape* shape, hs::Vec3 position, float yawDegrees) {
    world_.addRigidBody(NewBody(0, shape, position, yawDegrees));
  }
  // A sensor enemy gets the wall's treatment: no response, paired with everything.
  btRigidBody* AddKinematic(btCollisionShape* shape, hs::Vec3 position, bool sensor) {
    btRigidBody* body = NewBody(0, shape, position, 0);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                            (sensor ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    body->setActivationState(DISABLE_DEACTIVATION);
    if (sensor)
      world_.addRigidBody(body, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    else
      world_.addRigidBody(body);
    return body;
  }
  // The wall is a sensor: no contact response, and a filter that pairs it with the kinematic
  // enemies (by default Bullet pairs static and kinematic objects with nothing but dynamic ones).
  void AddWall(const SceneLayout& layout) {
    btRigidBody* wall = NewBody(0, Shape(std::make_unique<btBoxShape>(Bt(layout.wallSize * 0.5f))), layout.wallCenter, 0);
    wall->setCollisionFlags(wall->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addRigidBody(wall, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
  }
  // The pairs with a sensor among their objects whose shapes touch (Bullet also keeps pairs that
  // are merely near): what a trigger-contact report is made from.
  void CountSensorContacts() {
    sensorContacts_ = 0;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
      for (int p = 0; p < m->getNumContacts(); ++p)
        if (m->getContactPoint(p).getDistance() <= 0) {
          ++sensorContacts_;
          break;
        }
    }
  }
  void ThrowBalls() {
    for (size_t i = 0; i < balls_.size(); ++i) {
      btTransform t;
      t.setIdentity();
      t.setOrigin(Bt(layout_.balls[i].position));
      balls_[i]->setWorldTransform(t);
      balls_[i]->setLinearVelocity(Bt(layout_.balls[i].velocity));
      balls_[i]->setAngularVelocity({0, 0, 0});
      balls_[i]->activate(true);
    }
  }

  const SceneLayout& layout_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<btRigidBody*> enemies_;
  std::vector<btRigidBody*> balls_;
  btCollisionObject probe_;
  int64_t step_ = 0;
  int sensorContacts_ = 0;
};

// Both worlds after a second of walking, so that the queries meet a scene in motion.
template <class Scene>
void WarmUp(Scene& scene) {
  for (int i = 0; i < 60; ++i) scene.Step();
}

// ---- benchmarks ---------------------------------------------------------------------------------

void BM_Raycast_Ours(benchmark::State& state) {
  OurScene scene(Layout());
  WarmUp(scene);
  const auto& rays = Layout().rays;
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    hs::RaycastHit hit;
    hits += scene.world().Raycast(rays[i++ % rays.size()], 100, hs::kEverythingMask, hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_Raycast_Bullet(benchmark::State& state) {
  BulletScene scene(Layout());
  WarmUp(scene);
  const auto& rays = Layout().rays;
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const hs::Ray& ray = rays[i++ % rays.size()];
    const btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(100));
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    hit.m_collisionFilterMask = BulletScene::kQueryMask;
    scene.world().rayTest(from, to, hit);
    hits += hit.hasHit();
    benchmark::DoNotOptimize(hit.m_closestHitFraction);
  }
  state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

void BM_OverlapSphere_Ours(benchmark::State& state) {
  OurScene scene(Layout());
  WarmUp(scene);
  const auto& centers = Layout().spheres;
  std::vector<hs::Collider*> found;
  size_t i = 0;
  int64_t total = 0;
  for (auto _ : state) {
    total += scene.world().OverlapSphere(centers[i++ % centers.size()], Layout().sphereRadius, hs::kEverythingMask, found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}

void BM_OverlapSphere_Bullet(benchmark::State& state) {
  BulletScene scene(Layout());
  WarmUp(scene);
  const auto& centers = Layout().spheres;
  BulletScene::Touched touched;
  touched.probe = &scene.probe();
  touched.m_collisionFilterMask = BulletScene::kQueryMask;
  touched.objects.reserve(64);
  size_t i = 0;
  int64_t total = 0;
  for (auto _ : state) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(Bt(centers[i++ % centers.size()]));
    scene.probe().setWorldTransform(t);
    touched.objects.clear();
    scene.world().contactTest(&scene.probe(), touched);
    total += static_cast<int64_t>(touched.objects.size());
    benchmark::DoNotOptimize(touched.objects.data());
  }
  state.counters["found"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}

void BM_Sync_Ours(benchmark::State& state) {
  OurScene scene(Layout());
  WarmUp(scene);
  for (auto _ : state) {
    state.PauseTiming();
    scene.MoveEnemies();
    state.ResumeTiming();
    scene.world().SyncTransforms();
  }
}

void BM_Step_Ours(benchmark::State& state) {
  OurScene scene(Layout(), state.range(0) != 0);
  WarmUp(scene);
  for (auto _ : state) scene.Step();
  state.counters["trigger_contacts"] = static_cast<double>(scene.world().contactCount());
}

void BM_Step_Bullet(benchmark::State& state) {
  BulletScene scene(Layout(), state.range(0) != 0);
  WarmUp(scene);
  for (auto _ : state) scene.Step();
  state.counters["trigger_contacts"] = static_cast<double>(scene.sensorContacts());
}

}  // namespace

BENCHMARK(BM_Raycast_Ours);
BENCHMARK(BM_Raycast_Bullet);
BENCHMARK(BM_OverlapSphere_Ours);
BENCHMARK(BM_OverlapSphere_Bullet);
BENCHMARK(BM_Step_Ours)->ArgName("enemy_triggers")->Arg(0)->Arg(1);
BENCHMARK(BM_Step_Bullet)->ArgName("enemy_triggers")->Arg(0)->Arg(1);
BENCHMARK(BM_Sync_Ours);

BENCHMARK_MAIN();
