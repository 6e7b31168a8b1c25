// barrel.h: the explosive barrel that rolls down the lane towards the wall.
//
// It rolls along its own x axis (the spawners turn it so that this points down the lane) while its
// model, the first child, spins. A tap blows it up where it is; reaching the wall's trigger during
// play blows it up there and costs the wall 20. The blast damages every enemy shape within
// `radius` on the layers of `mask` by the full `damage` (shapes, not enemies: an enemy with two
// shapes inside takes it twice), leaves an explosion effect for 5 s and removes the barrel. After
// the level has ended a barrel that reaches the wall rolls on past it. Rolling follows scaled time.
//
// On the first level a tap also resumes play (unless the skill cards hold the game), hides the
// tutorial's barrel overlay and starts the tutorial's speed-up step.
#pragma once

#include <cstdint>

#include "game/field/touchable.h"
#include "platform/core/engine.h"

namespace hs::game {

class Barrel : public Component, public ITouchable {
 public:
  static constexpr float kWallDamage = 20;
  static constexpr float kEffectLifetime = 5;
  static constexpr const char* kWallTag = "Wall";

  // Content.
  TemplateRef particle;    // the explosion effect
  float speed = 4;         // world units per second
  float rotateSpeed = 90;  // the model's spin, degrees per second
  float radius = 6;        // blast radius
  uint32_t mask = 0;       // the layers the blast searches (the enemies')
  float damage = 30;       // dealt to each shape in the blast

  void Touch() override;
  [[nodiscard]] bool IsExploded() const noexcept { return isExplode_; }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Explode();

  bool isExplode_ = false;
};

}  // namespace hs::game
