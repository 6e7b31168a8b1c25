// skill_panel.h: the skill card panel, opened when the experience bar fills.
//
// Opening it holds the game: the time scale goes to 0 and the fast-time control ignores taps; the
// wave timer keeps counting in real time. Closing it moves the experience bar on to its next
// threshold and sets the time scale back to 1.
#pragma once

#include "platform/core/engine.h"

namespace hs::game {

class SkillPanel : public Component {
 public:
  void OnEnable() override;
  // Closes the panel after a card was picked.
  void Close();
};

}  // namespace hs::game
