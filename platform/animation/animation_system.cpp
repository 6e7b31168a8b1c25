// animation_system.cpp: registration and the per-frame step of animation components.
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <cstdio>

namespace hs {

namespace {
void PrintMessage(std::string_view message) {
  std::fprintf(stderr, "hoopsiege: %.*s\n", static_cast<int>(message.size()), message.data());
}
}  // namespace

// ---- AnimatedComponent --------------------------------------------------------------------------

void AnimatedComponent::OnEnable() {
  enableRan_ = true;
  if (AnimationSystem* system = engine().GetSystem<AnimationSystem>()) system->Register(*this);
}

void AnimatedComponent::OnDisable() {
  enableRan_ = false;
  if (AnimationSystem* system = engine().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

void AnimatedComponent::Idle(double* time, double rate) noexcept {
  if (!system_ || slot_ == kNotRegistered) return;
  AnimationSystem::Member& m = system_->members_[slot_];
  m.time = time;
  m.rate = rate;
}

void AnimatedComponent::Wake() noexcept {
  if (system_ && slot_ != kNotRegistered) system_->members_[slot_].time = nullptr;
}

void AnimatedComponent::ReportOnce(const std::string& key, std::string_view message) const {
  if (AnimationSystem* system = engine().GetSystem<AnimationSystem>()) {
    system->ReportOnce(key, message);
    return;
  }
  if (std::find(reportedWithoutSystem_.begin(), reportedWithoutSystem_.end(), key) !=
      reportedWithoutSystem_.end())
    return;
  reportedWithoutSystem_.push_back(key);
  PrintMessage(message);
}

// ---- AnimationSystem ----------------------------------------------------------------------------

AnimationSystem::AnimationSystem() : onMessage(PrintMessage) {}

void AnimationSystem::Register(AnimatedComponent& component) {
  if (component.slot_ != AnimatedComponent::kNotRegistered) return;
  component.slot_ = members_.size();
  component.system_ = this;
  members_.push_back({&component});
  ++count_;
}

void AnimationSystem::Unregister(AnimatedComponent& component) noexcept {
  const size_t slot = component.slot_;
  if (slot >= members_.size() || members_[slot].component != &component) return;
  members_[slot] = {};  // a step may be walking the list: leave a hole, close it afterwards
  component.slot_ = AnimatedComponent::kNotRegistered;
  component.system_ = nullptr;
  --count_;
  hasHoles_ = true;
}

void AnimationSystem::Step(Engine& engine) {
  if (!adopted_) AdoptExisting(engine);
  const float dt = engine.clock().deltaTime();
  if (dt > 0) {
    // By index and up to today's size: events may enable components (they join next frame) or
    // disable and destroy them (their slots turn null), and wake idle ones.
    const size_t n = members_.size();
    constexpr size_t kAhead = 8;  // an idle member's time, a few members on, is fetched meanwhile
    for (size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) __builtin_prefetch(members_[i + kAhead].time ? static_cast<const void*>(members_[i + kAhead].time)
                                                                        : members_[i + kAhead].component);
      const Member& m = members_[i];
      if (m.time) {
        // What the component's own step does when nothing can happen: time + dt x rate.
        const double step = static_cast<double>(dt) * m.rate;
        if (step > 0) *m.time = *m.time + step;
      } else if (m.component) {
        m.component->Advance(dt);
      }
    }
  }
  if (hasHoles_) Compact();
}

void AnimationSystem::AdoptExisting(Engine& engine) {
  adopted_ = true;
  // Components enabled before this system was added found no system to join.
  for (AnimatedComponent* c : engine.FindObjectsOfType<AnimatedComponent>(true))
    if (c->enableRan_) Register(*c);
}

void AnimationSystem::Compact() noexcept {
  std::erase_if(members_, [](const Member& m) { return m.component == nullptr; });
  for (size_t i = 0; i < members_.size(); ++i) members_[i].component->slot_ = i;
  hasHoles_ = false;
}

void AnimationSystem::ReportOnce(const std::string& key, std::string_view message) {
  if (!reported_.insert(key).second) return;
  if (onMessage) onMessage(message);
}

}  // namespace hs
