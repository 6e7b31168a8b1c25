// bot_sight.h: what a player sees on the screen in one frame, for the autoplay policies.
//
// A policy may look at nothing else: the HUD's texts and buttons as they are drawn, and the field
// objects a finger can go for (coins, barrels) and the enemies, each where it lands on the screen.
// The field comes from the game's own read-only screen view (game/views/on_screen.h): an object
// is seen when it shows, off the HUD's rectangles that take taps (a dim cover over the whole screen,
// a ring or a line of text hides nothing: the tutorial's steps ring the coin and the barrel they
// point at through a dim cover). This file adds what a
// policy needs beyond it: the texts, the buttons a tap would reach, and each object's rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace hs::autoplay {

struct SeenLabel {
  std::string path;  // the label's object path, "HUD/CoinPanel/CoinText"
  std::string text;
  Rect rect;         // screen pixels
};

struct SeenButton {
  std::string path;  // the button's object path, "HUD/StartButton"
  Rect rect;
  bool interactable = false;  // false: drawn greyed or locked, a tap does nothing
};

struct SeenThing {
  enum class Kind : uint8_t { Coin, Barrel, Enemy };
  Kind kind = Kind::Coin;
  uint64_t id = 0;      // stays the same while the object lives, so a policy can follow it
  Vec2 at;              // the centre on screen
  Rect rect;            // where a tap reaches it (its shape's bounds on screen)
  float wallDistance = 0;  // how far down the lane it still is from the wall, in world units
  Vec3 world;           // where it is in the lane (a player judges depth from the picture)
};

struct ScreenView {
  double realTime = 0;  // seconds since launch
  float width = 1080, height = 1920;  // the screen, pixels
  std::vector<SeenLabel> labels;
  std::vector<SeenButton> buttons;
  std::vector<SeenThing> things;  // coins that hover (not those already flying), barrels, enemies

  [[nodiscard]] const SeenLabel* Label(std::string_view path) const noexcept;
  [[nodiscard]] const SeenButton* Button(std::string_view path) const noexcept;
  // A label's text read as a number; none when the label is not shown or holds no number.
  [[nodiscard]] std::optional<double> Number(std::string_view path) const noexcept;
};

// Looks at the screen of one engine.
class ScreenReader {
 public:
  explicit ScreenReader(Engine& engine);

  [[nodiscard]] ScreenView Look();

 private:
  Engine& engine_;
};

}  // namespace hs::autoplay
