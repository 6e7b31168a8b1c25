#include "platform/render/pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace hs::render {

namespace {

bool Has(std::string_view lower, std::string_view word) { return lower.find(word) != std::string_view::npos; }

float Frac(float t) noexcept { return t - std::floor(t); }


float SmoothStep(float a, float b, float x) noexcept {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

Motion MotionFromLowerName(std::string_view s) noexcept {
  if (s.empty()) return Motion::None;
  // Order matters: "die" before "hit" ("HitDie"), "throw" before "walk" ("WalkThrow" is a throw).
  if (Has(s, "die") || Has(s, "dead") || Has(s, "death")) return Motion::Die;
  if (Has(s, "grow") || Has(s, "spawn") || Has(s, "appear") || Has(s, "intro")) return Motion::GrowIn;
  if (Has(s, "throw") || Has(s, "shoot") || Has(s, "shot") || Has(s, "fire") || Has(s, "cast")) return Motion::Throw;
  if (Has(s, "attack") || Has(s, "strike") || Has(s, "punch") || Has(s, "smash") || Has(s, "slam") || Has(s, "kick") ||
      Has(s, "claw") || Has(s, "swipe") || Has(s, "bite"))
    return Motion::Strike;
  if (Has(s, "hit") || Has(s, "hurt") || Has(s, "damage") || Has(s, "stagger") || Has(s, "flinch") || Has(s, "recoil"))
    return Motion::Hit;
  if (Has(s, "walk") || Has(s, "run") || Has(s, "move") || Has(s, "roll") || Has(s, "shamble") || Has(s, "lurch") ||
      Has(s, "march"))
    return Motion::Walk;
  return Motion::Idle;
}

}  // namespace

Motion MotionFromStateName(std::string_view state) noexcept {
  // Lower-cased into a buffer on the stack, as figures are posed every frame; only a name longer
  // than any a designer writes takes a string.
  char buffer[96];
  if (state.size() > sizeof buffer) {
    std::string s(state);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return MotionFromLowerName(s);
  }
  for (size_t i = 0; i < state.size(); ++i)
    buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(state[i])));
  return MotionFromLowerName({buffer, state.size()});
}

bool MotionLoops(Motion m) noexcept {
  return !(m == Motion::Die || m == Motion::GrowIn || m == Motion::Hit);
}

Pose FigurePose(Motion m, float t) noexcept {
  Pose p;
  const float once = Clamp01(t);
  const float loop = Frac(t);
  switch (m) {
    case Motion::None: break;
    case Motion::Idle: p.translate.y = 0.03f * std::sin(loop * 2 * kPi); break;
    case Motion::Walk:
      // Two steps per cycle: the body rises twice, and rocks a little from side to side.
      p.translate.y = 0.12f * std::fabs(std::sin(loop * 2 * kPi));
      p.euler.z = 4 * std::sin(loop * 2 * kPi);
      p.euler.x = 6;  // leaning into the walk
      break;
    case Motion::Strike: p.euler.x = 18 * std::sin(Clamp01(loop * 1.6f - 0.3f) * kPi); break;
    case Motion::Throw: p.euler.x = -8 + 16 * SmoothStep(0.3f, 0.55f, loop) * (1 - SmoothStep(0.7f, 1.0f, loop)); break;
    case Motion::Hit:
      p.euler.x = -22 * std::sin(once * kPi);
      p.translate.z = -0.25f * std::sin(once * kPi);  // knocked back, away from the wall it faces
      break;
    case Motion::Die: {
      // Topples backwards over most of the clip, then (the state holds) sinks into the floor.
      const float fall = SmoothStep(0.0f, 0.6f, once);
      p.euler.x = -88 * fall;
      p.translate.y = -1.2f * SmoothStep(1.2f, 3.2f, t);
      break;
    }
    case Motion::GrowIn: {
      // Out-back ease: overshoots a little before it settles at full size.
      const float x = once - 1;
      p.scale = std::max(0.0f, 1 + 2.7f * x * x * x + 1.7f * x * x);
      break;
    }
  }
  return p;
}

Pose PartPose(Motion m, float t, AnimRole role) noexcept {
  Pose p;
  const float loop = Frac(t);
  const float swing = std::sin(loop * 2 * kPi);
  const bool left = role == AnimRole::LeftArm || role == AnimRole::LeftLeg;
  const float side = left ? 1.0f : -1.0f;  // alternates the swings of left and right limbs
  const float out = -side;                  // a turn about z that lifts an arm away from the body
  switch (m) {
    case Motion::None:
    case Motion::GrowIn: break;
    case Motion::Idle:
      if (role == AnimRole::LeftArm || role == AnimRole::RightArm) p.euler.z = out * (6 + 3 * swing);
      if (role == AnimRole::Head) p.euler.y = 8 * std::sin(loop * 2 * kPi);
      break;
    case Motion::Walk:
      if (role == AnimRole::LeftLeg || role == AnimRole::RightLeg) p.euler.x = 32 * swing * side;
      if (role == AnimRole::LeftArm || role == AnimRole::RightArm) p.euler.x = -28 * swing * side;
      if (role == AnimRole::Head) p.euler.x = 4 * std::sin(loop * 4 * kPi);
      break;
    case Motion::Strike: {
      // Both arms go up over the head, then come down hard at the middle of the clip.
      const float raise = SmoothStep(0.0f, 0.4f, loop) * (1 - SmoothStep(0.45f, 0.6f, loop));
      const float smash = SmoothStep(0.45f, 0.6f, loop) * (1 - SmoothStep(0.8f, 1.0f, loop));
      if (role == AnimRole::LeftArm || role == AnimRole::RightArm || role == AnimRole::Weapon)
        p.euler.x = -160 * raise - 70 * smash;
      if (role == AnimRole::Head) p.euler.x = 10 * smash;
      break;
    }
    case Motion::Throw: {
      // The throwing (right) arm winds back, whips over the top and follows through.
      const float wind = SmoothStep(0.0f, 0.35f, loop);
      const float release = SmoothStep(0.35f, 0.55f, loop);
      const float settle = SmoothStep(0.7f, 1.0f, loop);
      if (role == AnimRole::RightArm || role == AnimRole::Weapon)
        p.euler.x = (-150 * wind + 100 * release) * (1 - settle);
      if (role == AnimRole::LeftArm) p.euler.x = -40 * wind * (1 - settle);
      break;
    }
    case Motion::Hit: {
      const float k = std::sin(Clamp01(t) * kPi);
      if (role == AnimRole::LeftArm || role == AnimRole::RightArm) p.euler.z = out * 50 * k;
      if (role == AnimRole::Head) p.euler.x = -25 * k;
      break;
    }
    case Motion::Die: {
      const float k = SmoothStep(0.0f, 0.5f, Clamp01(t));
      if (role == AnimRole::LeftArm || role == AnimRole::RightArm) p.euler.z = out * 80 * k;
      if (role == AnimRole::LeftLeg || role == AnimRole::RightLeg) p.euler.z = out * 15 * k;
      break;
    }
  }
  return p;
}

Vec3 JointOf(AnimRole role, Vec3 offset, Vec3 size) noexcept {
  switch (role) {
    case AnimRole::LeftArm:
    case AnimRole::RightArm:
    case AnimRole::LeftLeg:
    case AnimRole::RightLeg:
    case AnimRole::Weapon: return offset + Vec3{0, size.y * 0.5f, 0};
    case AnimRole::Head: return offset - Vec3{0, size.y * 0.5f, 0};
    default: return offset;
  }
}

Pose Blend(const Pose& from, const Pose& to, float weight) noexcept {
  const float w = Clamp01(weight);
  return {Lerp(from.euler, to.euler, w), Lerp(from.translate, to.translate, w), Lerp(from.scale, to.scale, w)};
}

}  // namespace hs::render
