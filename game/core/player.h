// player.h: the base of the shooter characters behind the wall.
//
// A Player carries what the skills change on a character (its shot pattern, its ricochet flag and,
// through Damage / DamageSkillUpgrade, its ball damage) and what identifies its role: its ball kind.
// The ball kind doubles as an index everywhere: it picks the character's ball template, the skill
// bar that times its shots and the shot event it answers (0 normal, 1 fire, 2 bomb), and it is the
// character's position in the level's roster (CharacterControl).
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace hs {
class ParticleSystem;
}

namespace hs::game {

class Player : public Component {
 public:
  // Stored as ints.
  enum class ShootType { Normal = 0, Double = 1, Triple = 2 };  // one, two or three balls per shot
  enum class BallType { Normal = 0, Fire = 1, Bomb = 2 };      // only normal balls ricochet

  ShootType shootType = ShootType::Normal;
  BallType ballType = BallType::Normal;
  Ref<ParticleSystem> levelUpPart;  // played on the character when the skill cards open
  bool isRicochet = false;          // the character's normal balls go on to a second enemy

  // The ball damage rises by `damage` plus the damage upgrade: the character's own bonus when shown.
  virtual void Damage(float damage) = 0;
  // The ball damage rises by exactly `damage`: a damage skill card.
  virtual void DamageSkillUpgrade(float damage) = 0;

  [[nodiscard]] static std::string_view Name(BallType type) noexcept;
  [[nodiscard]] static std::string_view Name(ShootType type) noexcept;
  [[nodiscard]] static int BallsPerShot(ShootType type) noexcept { return static_cast<int>(type) + 1; }
};

// Marker components a model may carry; they take part in nothing.
class NormalPlayer : public Component {};
class FireBallPlayer : public Component {};
class BombBallPlayer : public Component {};

}  // namespace hs::game
