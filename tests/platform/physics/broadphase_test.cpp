// The grid is only an accelerator: on a random scene (shapes of every kind, turned and scaled,
// spanning several cells, a ground slab too big for the grid) every ray cast and overlap query
// must give exactly what looking at every shape gives, also after the shapes have moved.
#include <limits>
#include <random>
#include <vector>

#include "physics_fixture.h"

namespace hs::physics_test {
namespace {

struct Scene {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  std::vector<Collider*> all;  // in the order they were switched on
  std::mt19937 rng{20240601};

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vec3 Point() { return {Uniform(-45, 45), Uniform(-1, 4), Uniform(-25, 145)}; }

  void Build(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject& o = engine.CreateObject("s");
      o.transform().SetPosition(Point());
      o.transform().SetEulerAngles({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)});
      o.transform().SetLocalScale({Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)});
      o.SetLayer(i % 4);
      switch (i % 3) {
        case 0: all.push_back(&o.AddComponent<SphereCollider>(Uniform(0.1f, 3))); break;
        case 1: all.push_back(&o.AddComponent<BoxCollider>(Vec3{Uniform(0.1f, 6), Uniform(0.1f, 3), Uniform(0.1f, 6)})); break;
        default: all.push_back(&o.AddComponent<CapsuleCollider>(Uniform(0.1f, 1), Uniform(0.5f, 6))); break;
      }
    }
    GameObject& ground = engine.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 60});
    all.push_back(&ground.AddComponent<BoxCollider>(Vec3{200, 1, 300}));
  }

  void Move(float reach = 8) {
    for (size_t i = 0; i < all.size(); i += 3) {
      Transform& t = all[i]->transform();
      t.SetPosition(t.position() + Vec3{Uniform(-reach, reach), 0, Uniform(-reach, reach)});
      t.Rotate({0, Uniform(0, 90), 0});
    }
    engine.Step(1.0f / 60);
  }

  const Collider* ExhaustiveRay(const Ray& ray, float maxDistance, uint32_t mask, float& distance) const {
    const Collider* best = nullptr;
    for (const Collider* c : all) {
      float t;
      Vec3 n;
      if (!(LayerBit(c->layer()) & mask) || !RayHit(c->worldShape(), ray.origin, ray.direction, maxDistance, t, n))
        continue;
      if (!best || t < distance) {
        best = c;
        distance = t;
      }
    }
    return best;
  }

  std::vector<Collider*> ExhaustiveOverlap(Vec3 center, float radius, uint32_t mask) const {
    std::vector<Collider*> out;
    for (Collider* c : all)
      if ((LayerBit(c->layer()) & mask) && OverlapsSphere(c->worldShape(), center, radius)) out.push_back(c);
    return out;
  }

  uint32_t Mask(int q) { return q % 2 ? kEverythingMask : LayerMask({q % 4, (q / 4) % 4}); }

  Vec3 Direction(int q) {
    if (q % 10 == 0) return {0, -1, 0};  // straight down: one column of cells
    if (q % 10 == 1) return {1, 0, 0};   // along a row of cells
    return Normalized(Vec3{Uniform(-1, 1), Uniform(-1, 0.3f), Uniform(-1, 1)});
  }
};

// Also after the cell size changes, and after moves of less than a cell (which leave most shapes
// in the cells they were in).
TEST(Broadphase, AnswersMatchAnExhaustiveSearchBeforeAndAfterMoving) {
  Scene scene;
  scene.Build(300);
  for (int round = 0; round < 5; ++round) {
    for (int q = 0; q < 400; ++q) {
      const Ray ray{{scene.Uniform(-50, 50), scene.Uniform(0, 20), scene.Uniform(-30, 150)}, scene.Direction(q)};
      const float maxDistance = q % 7 == 0 ? std::numeric_limits<float>::infinity() : scene.Uniform(0, 150);
      float expectedDistance = 0;
      const Collider* expected = scene.ExhaustiveRay(ray, maxDistance, scene.Mask(q), expectedDistance);
      RaycastHit hit;
      const bool hits = scene.world.Raycast(ray, maxDistance, scene.Mask(q), hit);
      ASSERT_EQ(hits, expected != nullptr) << "round " << round << " ray " << q;
      if (hits) {
        EXPECT_EQ(hit.collider, expected) << "round " << round << " ray " << q;
        EXPECT_EQ(hit.distance, expectedDistance);
      }

      const Vec3 center = scene.Point();
      const float radius = scene.Uniform(0, 10);
      EXPECT_EQ(scene.world.OverlapSphere(center, radius, scene.Mask(q)),
                scene.ExhaustiveOverlap(center, radius, scene.Mask(q)))
          << "round " << round << " overlap " << q;
    }
    if (round == 1) scene.world.SetCellSize(2.5f);
    scene.Move(round >= 2 ? 0.7f : 8);
  }
}

}  // namespace
}  // namespace hs::physics_test
