// character_control.h: the roster of shooter characters of a level.
//
// Roster order is fixed: position 0 is the normal-ball character, 1 the fire-ball character and 2
// the bomb-ball character. All start hidden; the first is shown when play begins, the other two by
// the fire-ball and bomb-ball skills. The skills change a character by its position through
// AddDamage and AddBall, also while it is still hidden: the change shows once it is shown.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace hs::game {

class Player;

class CharacterControl : public Component {
 public:
  std::vector<Ref<Player>> characters;

  // The ball damage of the character at `characterIndex` rises by exactly `damage`.
  void AddDamage(int characterIndex, float damage);
  // Two balls per shot for `ball` 1, three for any other value.
  void AddBall(int characterIndex, int ball);
  // The character at a roster position, or null when there is none (content keeps indexes valid).
  [[nodiscard]] Player* Character(int characterIndex) const noexcept;
  // Activates the character's object; showing one already shown changes nothing.
  void Show(int characterIndex);

  void OnCreate() override;
};

}  // namespace hs::game
