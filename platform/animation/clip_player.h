// clip_player.h: the simple clip player for models animated by named clips, without a state machine.
//
// A ClipPlayer holds named clips (a length and a loop flag each) and plays one at a time. Play(name)
// starts a clip from its beginning at once; CrossFade(name, seconds) fades from whatever is showing
// to the clip over that time, which the renderer blends by weight(). A looping clip plays until
// another one starts; a clip that does not loop plays to its end, then holds its last pose and counts
// as stopped. The animation system advances the player by the frame's scaled time (animation_system.h).
//
// CrossFade to the clip that is already playing keeps it going where it is, as a repeated call for
// the same pose should; one that has ended starts again. Unknown clip names are ignored (the call
// gives false) and reported once each through the animation system's message hook.
//
// Needs: platform/core; an AnimationSystem in the engine for the per-frame step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_system.h"

namespace hs {

struct LegacyClip {
  std::string name;
  float length = 1;  // seconds; values <= 0 read as an instant clip
  bool loop = false;
  bool operator==(const LegacyClip&) const = default;
};

class ClipPlayer final : public AnimatedComponent {
 public:
  static constexpr float kDefaultFade = 0.3f;

  // `autoPlay`, when not empty, starts before the player's first frame.
  explicit ClipPlayer(std::vector<LegacyClip> clips = {}, std::string autoPlay = {});

  // Adds a clip, or replaces the one with the same name.
  void AddClip(LegacyClip clip);
  [[nodiscard]] const std::vector<LegacyClip>& clips() const noexcept { return clips_; }

  bool Play(std::string_view name);
  bool CrossFade(std::string_view name, float fadeSeconds = kDefaultFade);
  // Stops everything; the current clip stays as the pose to show.
  void Stop() noexcept;

  // The named clip is the current one and has not reached its end.
  [[nodiscard]] bool IsPlaying(std::string_view name) const noexcept;
  [[nodiscard]] bool isPlaying() const noexcept { return current_.clip >= 0 && current_.playing; }

  // What the renderer shows: the current clip at its time, blended over the previous one while a
  // cross-fade is under way. Names are empty when there is no such clip.
  [[nodiscard]] std::string_view currentClip() const noexcept { return NameOf(current_.clip); }
  [[nodiscard]] float time() const noexcept { return current_.time; }
  [[nodiscard]] std::string_view previousClip() const noexcept { return NameOf(previous_.clip); }
  [[nodiscard]] float previousTime() const noexcept { return previous_.time; }
  // Weight of the current clip, 0 to 1; 1 when no fade is under way.
  [[nodiscard]] float weight() const noexcept;

  void OnStart() override;
  void Advance(float dt) override;

 private:
  struct Track {
    int clip = -1;
    float time = 0;
    bool playing = false;
  };

  [[nodiscard]] int Find(std::string_view name) const noexcept;
  [[nodiscard]] int FindOrReport(std::string_view name) const;
  [[nodiscard]] std::string_view NameOf(int clip) const noexcept;
  void AdvanceTrack(Track& track, float dt) const noexcept;

  std::vector<LegacyClip> clips_;
  std::string autoPlay_;
  Track current_;
  Track previous_;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
};

}  // namespace hs
