// floating_number.cpp: the popup's motion, look and removal, and the spawner.
#include "platform/effects/floating_number.h"

#include "platform/effects/effect_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math/format.h"

namespace hs {
namespace {

[[nodiscard]] float EaseOutQuad(float t) noexcept { return 1 - (1 - t) * (1 - t); }

}  // namespace

FloatingNumber::FloatingNumber(PopupStyle style, float value, Vec3 worldPosition, Transform* follow,
                               Vec3 shift)
    : style_(std::move(style)),
      value_(value),
      text_(style_.prefix + FormatNumber(value) + style_.suffix),
      anchor_(worldPosition),
      shift_(shift),
      follow_(follow) {
  if (follow) offsetFromFollow_ = worldPosition - follow->position();
}

float FloatingNumber::alpha() const noexcept {
  const float fadeLength = style_.lifetime - style_.fadeDelay;
  if (age_ <= style_.fadeDelay) return 1;
  if (fadeLength <= 0) return 0;
  return 1 - Clamp01((age_ - style_.fadeDelay) / fadeLength);
}

float FloatingNumber::scale() const noexcept {
  if (style_.punchDuration <= 0 || age_ >= style_.punchDuration) return 1;
  return 1 + (style_.punchScale - 1) * std::sin(kPi * age_ / style_.punchDuration);
}

Vec3 FloatingNumber::position() const noexcept {
  const float t = style_.lifetime > 0 ? Clamp01(age_ / style_.lifetime) : 1;
  return anchor_ + style_.offset + shift_ + Vec3{0, style_.rise * EaseOutQuad(t), 0};
}

void FloatingNumber::OnCreate() { ApplyPose(); }

void FloatingNumber::OnEnable() { EffectRegistry::Of(engine()).floatingNumbers.Join(*this, registrySlot_); }

void FloatingNumber::OnDisable() { if (EffectRegistry* r = EffectRegistry::Find(engine())) r->floatingNumbers.Leave(*this, registrySlot_); }

void FloatingNumber::LateUpdate() {
  if (done_) return;
  const Clock& clock = engine().clock();
  age_ += style_.useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime();
  Track();
  ApplyPose();
  // Within the engine's time epsilon, as routine waits: sixty frames of 1/60 s end a 1 s popup.
  if (age_ >= style_.lifetime - static_cast<float>(kTimeEpsilon)) {
    done_ = true;
    engine().Destroy(gameObject());
  }
}

void FloatingNumber::Track() noexcept {
  // LateUpdate runs after every update and tween of the frame, so this reads where the target ended up.
  if (const Transform* target = follow_.Get()) anchor_ = target->position() + offsetFromFollow_;
}

void FloatingNumber::ApplyPose() noexcept {
  transform().SetPosition(position());
  const float s = scale() * style_.textSize;
  transform().SetLocalScale({s, s, s});
}

FloatingNumber& PopupSpawner::Spawn(Engine& engine, const PopupStyle& style, Vec3 worldPosition, float value,
                                    Transform* follow) {
  Vec3 shift{};
  if (style.jitter > 0) {
    const float x = random_.Range(-style.jitter, style.jitter);
    const float z = random_.Range(-style.jitter, style.jitter);
    shift = {x, 0, z};
  }
  if (style.stackSpacing > 0) shift.y += StackLift(style, worldPosition, follow);
  GameObject& object = engine.CreateObject(style.name);
  FloatingNumber& popup = object.AddComponent<FloatingNumber>(style, value, worldPosition, follow, shift);
  if (style.stackSpacing > 0) recent_.push_back({Ref<FloatingNumber>(&popup), Ref<Transform>(follow), worldPosition});
  return popup;
}

float PopupSpawner::StackLift(const PopupStyle& style, Vec3 spot, const Transform* target) {
  // Popups that are gone or too old to stack on are forgotten first, so the list stays short.
  std::erase_if(recent_, [](const Recent& r) {
    const FloatingNumber* p = r.popup.Get();
    return !p || p->age() > p->style().stackWindow;
  });
  const float line = style.stackSpacing * style.textSize;
  float lift = 0;
  for (const Recent& r : recent_) {
    const FloatingNumber* p = r.popup.Get();
    if (p->style().name != style.name) continue;
    const bool same = target ? r.target.Get() == target : !r.target && LengthSquared(r.spot - spot) < line * line;
    if (same) lift = std::max(lift, p->shift().y + line);
  }
  return lift;
}

FloatingNumber& PopupSpawner::SpawnOn(Transform& target, const PopupStyle& style, float value) {
  return Spawn(target.gameObject().engine(), style, target.position(), value, &target);
}

}  // namespace hs
