// A small fixture for the physics suites: an engine with a physics world, and helpers that make an
// object with one shape.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace hs::physics_test {

inline constexpr float kDt = 1.0f / 60;  // one fixed step per frame

inline void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class PhysicsTest : public ::testing::Test {
 protected:
  GameObject& Object(std::string name, Vec3 position = {}, int layer = 0) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.transform().SetPosition(position);
    o.SetLayer(layer);
    return o;
  }
  // An object named `name` at `position` carrying one collider made from `args`.
  template <class C, class... A>
  C& Shape(std::string name, Vec3 position, A&&... args) {
    return Object(std::move(name), position).template AddComponent<C>(std::forward<A>(args)...);
  }
  SphereCollider& Ball(std::string name, Vec3 position, float radius = 0.5f) {
    return Shape<SphereCollider>(std::move(name), position, radius);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
  // The name of the object the ray meets first, or "" when it meets nothing.
  std::string FirstHit(Vec3 origin, Vec3 direction, float maxDistance = 100,
                       uint32_t mask = kEverythingMask, QueryTriggers triggers = QueryTriggers::Collide) {
    RaycastHit hit;
    if (!world.Raycast({origin, direction}, maxDistance, mask, hit, triggers)) return "";
    return hit.collider->gameObject().name;
  }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);
};

}  // namespace hs::physics_test
