// skill_base.h: skill cards and the effects they apply.
//
// A skill is a lasting change to the shooter characters for the rest of the level. Each card the
// player can pick is a SkillBuffInfo record (content: shared, never changed by the game); picking it
// applies its effect once, SetSkill(characterIndex) on the card's skillObject. The effects are
// stateless components, so one effect object serves every card that names it. Nothing is undone
// within a level; the next attempt reloads the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace hs::game {

class SkillBase : public Component {
 public:
  // Applies the effect once; `charIndex` is the card's roster position.
  virtual void SetSkill(int charIndex) = 0;
};

struct SkillBuffInfo {
  std::string Name;         // the card's title
  std::string Description;  // the card's text
  int buttonImage = -1;     // sprite of the card's button
  std::vector<int> icon;    // the card's picture, one sprite per ball look (the level's ballIconIndex)
  int characterIndex = 0;   // the roster position the effect applies to, for the effects that take one
  Ref<SkillBase> skillObject;
  // Cards that join the pool once this one has been picked. They live in the same deck as this
  // record (SkillDeck), which outlives every pointer to them.
  std::vector<const SkillBuffInfo*> addNewSkill;
};

}  // namespace hs::game
