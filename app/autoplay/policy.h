// policy.h: the named players of `hoopsiege autoplay` and how each decides where to tap.
//
// A policy sees only the screen (bot_sight.h) and answers with taps, one finger, at most one
// tap at a time: what a person does with a phone. Each thing it notices (a coin, a barrel worth
// blowing up, a card offer, a button) is tapped one reaction time after it was noticed; a share of
// taps misses, landing beside the target, and the target is tried again a reaction time later.
//
//   attentive  reacts in about 0.5 s, misses 10 % of taps, taps every coin, blows a barrel up once
//              it has rolled among enemies (or gets close to the wall or to a side of the screen,
//              or a prompt on the screen asks for it), picks cards by a stated
//              preference, buys every upgrade it can afford before each attempt;
//   casual     reacts in about 1.2 s, misses 30 %, taps every coin and a barrel as soon as it sees
//              it, picks a random card, buys upgrades;
//   idle       presses the start (and result) buttons and picks the first card, nothing else.
//
// All draws come from the policy's own random source, seeded per run, so a run is repeatable.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/bot_sight.h"
#include "platform/core/random.h"

namespace hs::autoplay {

enum class CardRule : uint8_t { First, Random, Preference };
enum class BarrelRule : uint8_t { Never, OnSight, AmongEnemies };

struct Policy {
  std::string_view name;
  double reaction = 0.5;   // mean seconds from noticing to tapping; each draw is 70-130 % of it
  double missRate = 0.1;   // share of taps that land beside the target
  double tapGap = 0.25;    // the finger's shortest time between two taps
  bool tapsCoins = true;
  BarrelRule barrels = BarrelRule::AmongEnemies;
  CardRule cards = CardRule::Preference;
  bool buysUpgrades = true;
  // Words looked for in a card's name, best first, for CardRule::Preference; empty: the stated
  // preference (CardPreference()).
  std::vector<std::string> preference;
};

// The three policies, in the order the reports list them.
[[nodiscard]] const std::vector<Policy>& Policies() noexcept;
[[nodiscard]] const Policy* FindPolicy(std::string_view name) noexcept;

// The attentive player's card preference, best first: words looked for in a card's name. A card
// whose name holds none of them comes last; ties go to the leftmost card.
[[nodiscard]] const std::vector<std::string>& CardPreference();
// A card name's place in a preference (lower is better): the index of the first word found in it,
// or the preference's length when none is.
[[nodiscard]] size_t CardRank(std::string_view cardName, const std::vector<std::string>& preference);

// How far (world units) a barrel blast is judged to reach, and how close to the wall a barrel may
// come before any policy that taps barrels blows it up whatever is around it.
inline constexpr float kJudgedBlastReach = 6;
inline constexpr float kBarrelSafetyDistance = 14;
// A barrel whose picture comes this close to a side of the screen (a share of its width) is about
// to leave it, and is blown up while it can be.
inline constexpr float kEdgeMargin = 0.08f;

class Player {
 public:
  Player(const Policy& policy, uint64_t seed) noexcept;

  // Looks at this frame's screen; gives the screen point to tap now, if any.
  [[nodiscard]] std::optional<Vec2> Decide(const ScreenView& view);

  [[nodiscard]] const Policy& policy() const noexcept { return policy_; }
  [[nodiscard]] int taps() const noexcept { return taps_; }
  [[nodiscard]] int misses() const noexcept { return misses_; }

 private:
  // Something the player means to tap: noticed at some time, tapped once its reaction is over.
  struct Intent {
    double due = 0;      // when the finger goes for it
    double seen = 0;     // the last frame it was on screen
  };

  [[nodiscard]] double ReactionTime() noexcept;
  // Starts an intent for `key` unless one is already running; keeps it alive while it is seen.
  Intent& Notice(const std::string& key, double now);
  [[nodiscard]] bool Due(const std::string& key, double now) const;
  // The tap on a target's rectangle: inside it, or beside it when this tap misses.
  [[nodiscard]] Vec2 Aim(const Rect& target, const ScreenView& view);
  Vec2 TapAt(const std::string& key, const Rect& target, const ScreenView& view, double now);

  // What one screen (the cards, the result panel, the menu, the field) asks of the finger: nothing
  // (the next screen is looked at), wait, or a tap.
  struct Answer {
    bool handled = false;
    std::optional<Vec2> tap;
    static Answer None() noexcept { return {}; }
    static Answer Wait() noexcept { return {true, std::nullopt}; }
    static Answer Tap(Vec2 at) noexcept { return {true, at}; }
  };
  [[nodiscard]] Answer Cards(const ScreenView& view, double now);
  [[nodiscard]] Answer ResultButtons(const ScreenView& view, double now);
  [[nodiscard]] Answer Menu(const ScreenView& view, double now);
  [[nodiscard]] Answer Field(const ScreenView& view, double now);
  [[nodiscard]] bool BarrelWorthTapping(const ScreenView& view, const SeenThing& barrel) const;
  [[nodiscard]] size_t ChooseCard(const std::vector<std::string>& names);

  Policy policy_;
  Random random_;
  std::map<std::string, Intent> intents_;
  double fingerFree_ = 0;
  int taps_ = 0, misses_ = 0;
  // Upgrades: the coin balance when each button was last tapped, so that a button whose tap
  // bought nothing (its top level) is left alone until the balance changes.
  std::map<std::string, double> upgradeTappedAt_;
  // The card offer being answered (the three names), and the card chosen for it.
  std::vector<std::string> offer_;
  size_t chosen_ = 0;
};

}  // namespace hs::autoplay
