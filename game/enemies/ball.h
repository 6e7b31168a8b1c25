// ball.h: one basketball thrown by a shooter character.
//
// A ball never moves itself and never tests for contact: at its release (ShootBall) it picks the
// enemy nearest the wall from the registry, works out its flight time from the distance and hands
// itself to that enemy's GetDamage, which brings the ball to itself, applies the hit on arrival and
// disposes of the ball. A ball thrown into an empty lane is destroyed at once, without a sound.
//
// Ricochet: a normal ball thrown with isRicochet set hands itself over a second time, to the enemy
// that was second nearest at the throw, once the first flight time has passed. The enemies read the
// flag when a ball arrives and leave a ball whose flag is set where it is (no bounce, no drop out of
// the hoop), so the flag stays set only while a second hand-over is still to come:
//   - at the throw, with a single enemy in the lane, it is cleared before the first hand-over, and
//     the ball behaves as a plain one;
//   - otherwise it stays set through the first arrival and is cleared on the frame after the second
//     hand-over (or after that hand-over was dropped because the second enemy is gone), so the
//     first enemy keeps the ball and the second bounces or drops it like any other.
#pragma once


#include "platform/core/engine.h"

namespace hs::game {

class Enemy;

class Ball : public Component {
 public:
  // Seconds of flight per world unit at a speed factor of 1.
  static constexpr float kSecondsPerUnit = 0.02f;

  // Read by the enemies when the ball arrives (see above); written by the thrower before ShootBall.
  bool isRicochet = false;

  // How long a ball with speed factor `index` takes over `distance` world units.
  [[nodiscard]] static float FlightTime(float distance, float index) noexcept {
    return index > 0 ? distance * kSecondsPerUnit / index : 0;
  }

  // The template's kind: a bomb ball explodes at its target and does not spin; a fire ball sets
  // its target burning.
  void SetKind(bool bomb, bool fire) noexcept {
    isBomb_ = bomb;
    isFire_ = fire;
  }
  [[nodiscard]] bool isBomb() const noexcept { return isBomb_; }
  [[nodiscard]] bool isFire() const noexcept { return isFire_; }

  // Throws the ball: `index` is its speed factor within its shot (1.4, 1.7, 2.0), `damage` the
  // thrower's ball damage at the release.
  void ShootBall(float index, float damage);

  // Hands the ball on to `second` once `after` seconds have passed, as a ricochet ball does after
  // its first flight (the flight on takes the distance at speed factor `index`). For balls handed
  // to their first enemy by other means than ShootBall (the developer balls), with isRicochet set.
  void RicochetTo(const Ref<Enemy>& second, float after, float index, float damage);

  // Spin: 500 degrees per second of game time about the ball's negative local x axis.
  void Update() override;

 private:
  void Ricochet();
  void ClearRicochetNextFrame();
  void TraceHandOver(const char* event, const Enemy& enemy, float flightTime);

  bool isBomb_ = false;
  bool isFire_ = false;
  // Kept from the throw: the enemy it goes to, and the one a ricochet goes on to.
  Ref<Enemy> firstTarget_;
  Ref<Enemy> secondTarget_;
  float index_ = 0;
  float damage_ = 0;
};

// Shrinks a spent ball to nothing in `shrinkSeconds` (InBack) and destroys it `removeAfter`
// seconds after that. The ball is looked up again at each step, so it may be gone meanwhile.
void ShrinkAndRemove(const Ref<Transform>& ball, float shrinkSeconds, float removeAfter);

}  // namespace hs::game
