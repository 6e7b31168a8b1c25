// floating_number.h: floating-number popups (damage, money) that rise, pop and fade over a target.
//
// PopupSpawner::Spawn makes one scene object carrying a FloatingNumber: it shows the number in the
// game's number format (55, 72.5) with the style's prefix and suffix, rises by `rise` units over its
// lifetime (fast at first, settling at the top), pops to `punchScale` and back as it appears, fades
// out after `fadeDelay`, and destroys its object at the end of its lifetime. Given a transform to
// follow, it keeps the offset it was spawned at from that transform while the transform lives; once
// the followed object is gone it stays where it last was and plays out there.
//
// The renderer draws text(), color() (alpha included) and scale() at position(); the object's
// transform carries the same position and scale. Popups are ordinary scene objects, so a scene load
// removes them with everything else. Two spawns on one spot give two independent popups; a style
// with `jitter` spreads them sideways by draws from the spawner's own seeded source, and a style
// with `stackSpacing` keeps them apart: a popup spawned on a target (or spot) that still shows a
// young popup of the same style from this spawner (younger than `stackWindow`) starts one line
// above the highest of them, so simultaneous hits read as a column of numbers, not one blot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/effects/rgba.h"

namespace hs {

// The look and motion of one kind of popup: the template a popup is spawned from.
struct PopupStyle {
  std::string name = "Popup";  // the popup object's name
  std::string prefix;          // written before the number ("+" for money)
  std::string suffix;          // written after it
  Rgba color;
  float textSize = 1;            // text height in world units at scale 1
  Vec3 offset{0, 0, 0};          // from the spawn point to where the popup starts
  float lifetime = 1;            // seconds from spawn to removal
  float rise = 1;                // world units risen over the lifetime
  float fadeDelay = 0.5f;        // seconds at full opacity before the fade to 0 at the end
  float punchScale = 1.4f;       // peak scale of the pop as the popup appears
  float punchDuration = 0.2f;    // seconds the pop lasts (up to the peak and back to 1)
  float jitter = 0;              // largest sideways shift (x and z) drawn for each popup
  float stackSpacing = 0;        // line height, in text heights, between popups stacked on one target; 0: off
  float stackWindow = 0.35f;     // seconds a popup stays young enough to stack the next one on
  bool useUnscaledTime = false;  // runs in real time (plays on while the game is paused)
};

class FloatingNumber final : public Component {
 public:
  // `follow` may be null. `shift` is an extra fixed offset (the spawner's jitter).
  FloatingNumber(PopupStyle style, float value, Vec3 worldPosition, Transform* follow = nullptr,
                 Vec3 shift = {});

  [[nodiscard]] const PopupStyle& style() const noexcept { return style_; }
  [[nodiscard]] float value() const noexcept { return value_; }
  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  [[nodiscard]] float age() const noexcept { return age_; }
  [[nodiscard]] float alpha() const noexcept;
  [[nodiscard]] float scale() const noexcept;
  [[nodiscard]] Rgba color() const noexcept { return style_.color.WithAlpha(style_.color.a * alpha()); }
  // Where the popup is drawn, in the world.
  [[nodiscard]] Vec3 position() const noexcept;
  // True while the followed transform still lives.
  [[nodiscard]] bool isFollowing() const noexcept { return bool(follow_); }
  // The fixed extra offset it was spawned with (jitter, stacking).
  [[nodiscard]] Vec3 shift() const noexcept { return shift_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Track() noexcept;
  void ApplyPose() noexcept;

  PopupStyle style_;
  float value_;
  std::string text_;
  Vec3 anchor_;            // the spawn point, moved along with the followed transform
  Vec3 offsetFromFollow_;  // anchor minus the followed transform's position at spawn
  Vec3 shift_;
  Ref<Transform> follow_;
  float age_ = 0;
  bool done_ = false;
  size_t registrySlot_ = static_cast<size_t>(-1);  // in EffectRegistry::floatingNumbers
};

// Spawns popups into an engine. Keep one per kind of owner (the damage-number manager holds one).
class PopupSpawner {
 public:
  static constexpr uint64_t kDefaultSeed = 0x9097a11ULL;
  explicit PopupSpawner(uint64_t seed = kDefaultSeed) noexcept : random_(seed) {}

  // A popup showing `value` at `worldPosition`, following `follow` (may be null) while it lives.
  FloatingNumber& Spawn(Engine& engine, const PopupStyle& style, Vec3 worldPosition, float value,
                        Transform* follow = nullptr);
  // A popup at the target's current position, following it.
  FloatingNumber& SpawnOn(Transform& target, const PopupStyle& style, float value);

 private:
  // A popup this spawner made, and the target or spot it was spawned on.
  struct Recent {
    Ref<FloatingNumber> popup;
    Ref<Transform> target;
    Vec3 spot;
  };
  // How high above its spawn point a new popup of `style` starts to clear the young ones there.
  [[nodiscard]] float StackLift(const PopupStyle& style, Vec3 spot, const Transform* target);

  Random random_;
  std::vector<Recent> recent_;
};

}  // namespace hs
