// label.h: a rich-text label: its text, colour, font size and alignment in its rectangle.
//
// The renderer lays the text out inside the label's RectTransform; with richText on it reads tags
// such as <color=#ff0000> and <b> in the text. Every write of the text through SetText is reported
// to the UI system's onLabelText hook (ui_system.h), also when the text does not change, so that
// the headless trace can record what the HUD showed and when. Labels do not catch taps unless made
// raycast targets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/graphic.h"

namespace hs {

enum class TextAlignment : uint8_t {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight
};

class Label : public Graphic {
 public:
  // `text` is the label's content text; it is not reported as a write.
  explicit Label(std::string text = {}) : Graphic(false), text_(std::move(text)) {}

  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  void SetText(std::string_view text);

  [[nodiscard]] float fontSize() const noexcept { return fontSize_; }
  // In canvas units; sizes of 0 or less are refused.
  void SetFontSize(float size) noexcept { if (size > 0) fontSize_ = size; }
  [[nodiscard]] TextAlignment alignment() const noexcept { return alignment_; }
  void SetAlignment(TextAlignment alignment) noexcept { alignment_ = alignment; }
  [[nodiscard]] bool richText() const noexcept { return richText_; }
  void SetRichText(bool on) noexcept { richText_ = on; }

  // The name traces and scripts use for this label: its object's path, "HUD/WavePanel/Timer".
  [[nodiscard]] std::string stableName() const { return gameObject().Path(); }

 private:
  std::string text_;
  float fontSize_ = 48;
  TextAlignment alignment_ = TextAlignment::Center;
  bool richText_ = true;
};

}  // namespace hs
