// skill_effects.h: the eleven skill effects.
//
// Each finds the characters through the scene's Level and its roster, and the skill bars through
// the SkillManager:
//   NormalBallDamage, FireBallDamage, BombBallDamage   the named character's ball damage +10
//   NormalBallRate, FireBallRate, BombBallRate         that ball kind's bar period -0.25 s
//   FireBall, BombBall                                 shows roster position 1 / 2
//   DoubleShot, TripleShot                             two / three balls per shot for the character
//   NormalBallRicochet                                 the character's normal balls ricochet
// The three damage kinds do the same thing and differ only in name. A rate card acts on its bar,
// so it shortens the shot period of every character of that kind.
#pragma once

#include <memory>
#include <string_view>

#include "game/content/skill_kinds.h"
#include "game/skills/skill_base.h"

namespace hs::game {

class CharacterControl;

inline constexpr float kSkillDamage = 10;  // ball damage a damage card adds

class NormalBallDamage final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class FireBallDamage final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class BombBallDamage final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class NormalBallRate final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class FireBallRate final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class BombBallRate final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class FireBall final : public SkillBase {  // always roster position 1, whatever the card says
 public:
  void SetSkill(int charIndex) override;
};
class BombBall final : public SkillBase {  // always roster position 2
 public:
  void SetSkill(int charIndex) override;
};
class DoubleShot final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class TripleShot final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};
class NormalBallRicochet final : public SkillBase {
 public:
  void SetSkill(int charIndex) override;
};

// The roster of the engine's scene (through its Level), or null.
[[nodiscard]] CharacterControl* SceneRoster(Engine& engine);

// Adds the effect of that name (one of kSkillKinds) to `object`; null for a name not in the table.
SkillBase* AddSkillEffect(GameObject& object, std::string_view kind);

}  // namespace hs::game
