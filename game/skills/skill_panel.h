// skill_panel.h: the skill card choice.
//
// Each time the experience bar fills, the wave panel shows the skill panel: the game pauses and
// three cards drawn at random from the pool are offered. The player taps one: its effect applies at
// once, the picked card leaves the pool and the cards it unlocks join it, the panel animates away,
// and 0.9 s (real time) after the tap the game resumes at time scale 1 with the next experience
// threshold. The wave timer runs on in real time meanwhile.
//
//   SkillPanel          the panel's root (UIManager::skillPanel): opening and closing, pause and
//                       resume. Its first child holds the cards and pops in.
//   SkillButtonControl  the dealer, between the panel and its cards: the pool and the dealing.
//   SkillButton         one per card, with a UI button whose click picks it and a canvas group for
//                       its fade. Scripts click them by name: "Card0", "Card1", "Card2".
//
// A pool of fewer than three cards deals what it has and hides the empty buttons; an empty pool
// does not open the panel at all (it hides again at once and the game goes on unpaused).
//
// The cards close only through a pick. A level that ends while they are up (the win declared on the
// frame after the last enemy died, the developer key N, the bar filled in the frame the wall broke)
// leaves them up and holding the game: they draw above the result panels and stay pickable, and the
// result panel's count-up, in game time, waits for the pick. The hold is the scene's: a reload while
// the cards are up ends it (the next attempt starts at time scale 1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/skills/skill_base.h"

namespace hs {
class Image;
class Label;
}  // namespace hs

namespace hs::game {

class SkillButton;

// Every card record of a scene, in one place that outlives the pool and the buttons pointing at
// them; `startPool` is the pool each attempt starts from.
struct SkillDeck {
  std::vector<std::unique_ptr<SkillBuffInfo>> cards;
  std::vector<const SkillBuffInfo*> startPool;
};

class SkillButtonControl : public Component {
 public:
  std::vector<Ref<SkillButton>> buttons;               // the card buttons, in display order
  std::vector<const SkillBuffInfo*> skillCardBase;     // the pool; changes as cards are picked
  std::shared_ptr<const SkillDeck> deck;               // keeps the records alive

  // Shuffles the pool and deals its first cards onto the buttons, which become interactable again.
  void SetCards();
  // No card can be picked until the next dealing.
  void CloseCard();
  // The pool after `card` has been picked: its first occurrence leaves, the cards it unlocks join
  // at the end in their order.
  void Take(const SkillBuffInfo& card);

  // Each opening of the panel deals anew.
  void OnEnable() override { SetCards(); }
};

class SkillButton : public Component {
 public:
  Ref<Image> cardImage;
  Ref<Label> nameText;
  Ref<Label> descText;
  bool isTouched = false;  // just picked; read and cleared by the panel's closing

  void SetCard(std::string CardName, std::string Desc, int Sprite, const SkillBuffInfo* Skill);
  // Picks the card shown: the UI button's click.
  void TouchButton();

  [[nodiscard]] const std::string& cardName() const noexcept { return cardName_; }
  [[nodiscard]] const std::string& cardDescription() const noexcept { return cardDescription_; }
  [[nodiscard]] const SkillBuffInfo* currentSkill() const noexcept { return currentSkill_; }

 private:
  std::string cardName_;
  std::string cardDescription_;
  const SkillBuffInfo* currentSkill_ = nullptr;
};

class SkillPanel : public Component {
 public:
  static constexpr float kResumeSeconds = 0.9f;  // real seconds from the pick to the game resuming

  Ref<GameObject> tempImage;  // shown while the panel opens, hidden when its pop-in ends

  // The closing animation, after a card was picked; the game resumes kResumeSeconds later.
  void ButtonAnim();
  // The end of the closing: the game resumes at time scale 1, the panel hides and the experience
  // bar moves on to its next threshold.
  void Close();

  [[nodiscard]] const std::vector<Ref<SkillButton>>& buttons() const noexcept { return buttons_; }
  [[nodiscard]] Transform* skillParent() const noexcept { return skillParent_.Get(); }

  // First activation: the first child holds the cards; the card buttons are found under it.
  void OnCreate() override;
  // Each showing: the opening, which pauses the game at the next update.
  void OnEnable() override;
  // Torn down with its scene while holding the game: the hold ends with it.
  void OnDestroy() override;

 private:
  std::vector<Ref<SkillButton>> buttons_;
  Ref<Transform> skillParent_;
  bool holding_ = false;  // the cards hold the game (time scale 0), from their pop-in to the resume
};

// A card's look in the content; no behaviour.
class SkillCard : public Component {};

}  // namespace hs::game
