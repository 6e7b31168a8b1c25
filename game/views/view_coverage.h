// view_coverage.h: how often coins, barrels and enemies are hidden from the player during play.
//
// Sample() is called once a frame. Each coin, barrel and living enemy seen by LookAtScreen
// (on_screen.h) counts one object-frame of its kind, which is hidden when its centre is off screen
// or under a HUD rectangle. Counted only while the level is being played (game state PLAY) and no
// full-screen cover is up: the skill cards, a tutorial step and the result panels hide the field on
// purpose. Two moments are not counted either: an object beyond the level's spawn line (a barrel
// rolling in from the far end, before it enters the lane) and a tapped coin that has reached the
// coin panel it flies into (the last frames of its flight).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/views/on_screen.h"

namespace hs::game {

class ViewCoverage {
 public:
  struct Count {
    int64_t frames = 0;     // object-frames counted
    int64_t offScreen = 0;  // of which the centre was off screen
    int64_t underHud = 0;   // of which it was under a HUD rectangle
    int64_t hiddenInFlight = 0;  // of the hidden ones, coins flying to the coin panel
    std::map<std::string, int64_t, std::less<>> byElement;  // the HUD element that hid it, how often

    [[nodiscard]] int64_t hidden() const noexcept { return offScreen + underHud; }
    // Hidden object-frames over counted ones; 0 when none was counted.
    [[nodiscard]] double HiddenShare() const noexcept;
  };

  // Looks at the screen and counts this frame.
  void Sample(Engine& engine);
  // Counts one frame as seen; `playing` is whether the level is being played.
  void Add(const ScreenView& view, bool playing);

  [[nodiscard]] const Count& of(FieldKind kind) const noexcept { return counts_[static_cast<size_t>(kind)]; }
  [[nodiscard]] int64_t framesSampled() const noexcept { return sampled_; }
  [[nodiscard]] int64_t framesCounted() const noexcept { return counted_; }

  // One line per kind: "coin 2.1% hidden (off screen 0.3%, under HUD 1.8%: CoinPanel 120) of 4000".
  [[nodiscard]] std::string Report() const;

 private:
  Count counts_[3];
  int64_t sampled_ = 0;
  int64_t counted_ = 0;
};

}  // namespace hs::game
