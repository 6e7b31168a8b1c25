// skill_kinds.h: the names of the skill effects, as the card content spells them.
//
// The content check refuses a card whose effect is not in this table, and checks every bar's
// period against the rate cards that shorten it; the skills subsystem makes the effect components
// from the same names (skill_effects.h).
#pragma once

#include <string>
#include <string_view>

namespace hs::game {

inline constexpr float kSkillRateSeconds = 0.25f;  // seconds a rate card takes off its bar's period

// How short a skill bar's period can get. A bar's period is its base time less 0.25 s for each rate
// card picked for its ball kind and less the rate upgrade's value. The content check keeps the
// shortest period that any choice of cards and any upgrade level can reach at kMinSkillPeriod or
// more; the bars also never run a shorter period than that, so a bar can never signal every frame
// and pile balls up in the hand, whatever a save or the content says.
inline constexpr float kMinSkillPeriod = 0.1f;  // the shortest period a bar runs, in seconds
// What the content check allows below the floor: sums of decimal steps such as 5 x 0.08 come out a
// hair off in floats, and a designer who writes the floor exactly means the floor.
inline constexpr float kSkillPeriodSlack = 1e-4f;

// The period of a bar of base time `needTime` after `rateCards` rate cards with a rate upgrade
// worth `rateValue` seconds (before the floor).
[[nodiscard]] constexpr float PeriodAfter(float needTime, int rateCards, float rateValue) noexcept {
  return needTime - kSkillRateSeconds * static_cast<float>(rateCards) - rateValue;
}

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

// What a card does, as the game applies it: its effect and, for the effects that act on one
// shooter, that shooter's roster position ("Damage@0" is +10 on the normal shooter). The three
// damage kinds do the same thing, so they share one key.
[[nodiscard]] inline std::string SkillEffectKey(std::string_view kind, int characterIndex) {
  const bool damage = kind == "NormalBallDamage" || kind == "FireBallDamage" || kind == "BombBallDamage";
  const bool perShooter = damage || kind == "DoubleShot" || kind == "TripleShot" || kind == "NormalBallRicochet";
  const std::string name = damage ? "Damage" : std::string(kind);
  return perShooter ? name + "@" + std::to_string(characterIndex) : name;
}

// The shooter an effect helps (0 normal, 1 fire, 2 bomb): the rate and new-shooter kinds name
// their own, the others act on the card's roster position.
[[nodiscard]] constexpr int SkillShooter(std::string_view kind, int characterIndex) noexcept {
  if (const int bar = RateSkillBar(kind); bar >= 0) return bar;
  if (kind == "FireBall") return 1;
  if (kind == "BombBall") return 2;
  return characterIndex;
}

// The words a card's picture name must hold to show its effect. The sprite table
// (platform/ui/sprite_looks.cpp) names its pictures by them: the ball ("fire", "bomb", else a plain
// ball) and the badge (a star for "power", a bolt for "rate" or "quick", x2 for "double", x3 for
// "triple", an arrow for "ricochet"). Any one of the words will do.
[[nodiscard]] constexpr std::string_view SkillIconWords(std::string_view kind) noexcept {
  if (kind == "NormalBallDamage" || kind == "FireBallDamage" || kind == "BombBallDamage") return "power damage";
  if (RateSkillBar(kind) >= 0) return "rate quick";
  if (kind == "FireBall") return "fire";
  if (kind == "BombBall") return "bomb";
  if (kind == "DoubleShot") return "double";
  if (kind == "TripleShot") return "triple";
  if (kind == "NormalBallRicochet") return "ricochet";
  return "";
}

}  // namespace hs::game
