// animation_system.h: the engine system that steps every animation component once per frame.
//
// The front end adds it in the Animation phase, which runs after the tweens:
//   engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
// Each frame it advances every enabled Animator and ClipPlayer, in the order they were enabled, by
// the frame's scaled time: a paused game (time scale 0) holds every animation where it is and fires
// no events; fast time plays them faster.
//
// Animation components register themselves when enabled and leave when disabled or destroyed, so
// the system never holds a component that is gone. Components enabled before the system existed
// are picked up on its first step. One enabled during a step starts with the next frame.
//
// Idling: a component whose next steps can do nothing but move its clip time on (an animator
// walking in a looping state with no events, no fade and no transition that could fire until a
// parameter or the state changes) hands the system its time and rate; the system then advances
// that time itself, from its own packed list, without calling the component, until the component
// wakes (any change to its parameters or state). The time comes out the same, to the bit, as the
// component's own step would make it.
//
// Content faults found while playing (a parameter, state or clip name the data does not have) are
// ignored by the components and reported here, once per name, through `onMessage` (stderr unless
// replaced). Content checks catch them before the game runs; the report is for what slips through.
//
// Needs: platform/core (engine, components, clock).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"

namespace hs {

class AnimationSystem;

// A component that the animation system steps: the base of Animator and ClipPlayer.
class AnimatedComponent : public Component {
 public:
  // Advances the animation by `dt` seconds of scaled time. The system calls it once per frame.
  virtual void Advance(float dt) = 0;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Reports a content fault once per `key`: through the engine's animation system when there is one,
  // else straight to stderr, once per key for this component.
  void ReportOnce(const std::string& key, std::string_view message) const;
  // From the next step on, until Wake(), the system adds dt x rate (when above 0) to *time instead
  // of calling Advance. Ignored while not registered.
  void Idle(double* time, double rate) noexcept;
  // Advance is called again from the next step on.
  void Wake() noexcept;

 private:
  friend class AnimationSystem;
  static constexpr size_t kNotRegistered = static_cast<size_t>(-1);
  AnimationSystem* system_ = nullptr;  // the system it is registered with
  size_t slot_ = kNotRegistered;
  bool enableRan_ = false;  // OnEnable ran without a matching OnDisable
  mutable std::vector<std::string> reportedWithoutSystem_;
};

class AnimationSystem final : public System {
 public:
  using MessageHook = std::function<void(std::string_view message)>;

  AnimationSystem();

  void Step(Engine& engine) override;

  // Called by the components themselves when they are enabled or disabled.
  void Register(AnimatedComponent& component);
  void Unregister(AnimatedComponent& component) noexcept;
  [[nodiscard]] size_t registeredCount() const noexcept { return count_; }
  // Calls f(AnimatedComponent&) for every registered component, in the order they were enabled:
  // what a renderer poses its figures from. Not to be called from inside a step.
  template <class F>
  void ForEachMember(F&& f) const {
    for (const Member& m : members_)
      if (m.component) f(*m.component);
  }

  // Hands `message` to onMessage the first time `key` is reported; later reports of it are dropped.
  void ReportOnce(const std::string& key, std::string_view message);
  MessageHook onMessage;

 private:
  friend class AnimatedComponent;
  struct Member {
    AnimatedComponent* component = nullptr;  // null where one left during a step
    double* time = nullptr;  // while it idles: the time the system advances for it
    double rate = 0;         // while it idles: clip seconds per second of scaled time
  };

  void AdoptExisting(Engine& engine);
  void Compact() noexcept;

  std::vector<Member> members_;
  size_t count_ = 0;
  bool hasHoles_ = false;
  bool adopted_ = false;
  std::unordered_set<std::string> reported_;
};

}  // namespace hs
