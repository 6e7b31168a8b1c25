// skill_kinds.h: the names of the skill effects, as the card content spells them.
//
// The content check refuses a card whose effect is not in this table, and checks every bar's
// period against the rate cards that shorten it; the skills subsystem makes the effect components
// from the same names (skill_effects.h).
#pragma once

#include <string_view>

namespace hs::game {

inline constexpr float kSkillRateSeconds = 0.25f;  // seconds a rate card takes off its bar's period

inline constexpr std::string_view kSkillKinds[] = {
    "NormalBallDamage", "FireBallDamage", "BombBallDamage", "NormalBallRate", "FireBallRate",      "BombBallRate",
    "FireBall",         "BombBall",       "DoubleShot",     "TripleShot",     "NormalBallRicochet"};

// The bar a rate effect shortens (0 normal, 1 fire, 2 bomb), or -1 for any other kind.
[[nodiscard]] constexpr int RateSkillBar(std::string_view kind) noexcept {
  if (kind == "NormalBallRate") return 0;
  if (kind == "FireBallRate") return 1;
  if (kind == "BombBallRate") return 2;
  return -1;
}

}  // namespace hs::game
