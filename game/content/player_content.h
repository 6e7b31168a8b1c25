// player_content.h: the content of the player's side: characters, rosters, balls, skill bars, cards.
//
// Three files of the content folder, loaded by LoadPlayerContent (subsystem_content.h):
//   characters.json  the three ball templates (normal, fire, bomb), the throw animations, the
//                    shooter characters, the rosters of three and which roster each level uses
//   skills.json      the three skill bars: base periods and icons
//   cards.json       the skill cards, the pool a level starts from, and what each card unlocks
// Besides the shape of each file the loader checks what the game relies on: a roster holds the
// normal, fire and bomb character at positions 0, 1, 2; every level has a roster; every icon list
// covers every level's ball look and names sprites the HUD can draw (sprite_names.h), as does every
// card's button; each throw animation releases its balls; every card is reachable
// and the unlock tree is a tree; every opening of the skill panel a level can reach finds at least
// three cards; no number of rate cards brings a bar's period to 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/content/content.h"
#include "game/content/subsystem_content.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_player.h"
#include "platform/core/color.h"

namespace hs::game {

// A ball template, by ball kind: 0 normal, 1 fire, 2 bomb.
struct BallDef {
  std::string name;
  bool isBomb = false;
  bool isFire = false;
  float diameter = 0.9f;
  Color color;
  float emissive = 0;
  bool trail = false;  // leaves a trail of particles
  bool fuse = false;   // a bomb's fuse on top
  bool operator==(const BallDef&) const = default;
};

enum class ShooterKind { BasketPlayer, BasketPlayer2 };

struct CharacterDef {
  std::string name;
  ShooterKind kind = ShooterKind::BasketPlayer;
  int ballType = 0;   // Player::BallType
  int shootType = 0;  // Player::ShootType at the start of a level
  float ballDamage = 0;
  float rotationSpeed = 0;
  AnimatorControllerRef animator;  // BasketPlayer: the throw, with its "ShootAnim" release event
  std::vector<LegacyClip> clips;   // BasketPlayer2: "Shoot" and "Idle"
  Color jersey;
  Color skin;
  float height = 2;

  // The throw's machine compares by which copy it is; SameContent (content_compare.h) compares it by
  // value.
  bool operator==(const CharacterDef&) const = default;
};

struct RosterSlot {
  size_t character = 0;  // index into PlayerContent::characters
  Vec3 position{};       // x and y in the level; z counted from the wall (negative: behind it)
  bool operator==(const RosterSlot&) const = default;
};

struct RosterDef {
  std::string name;
  std::vector<RosterSlot> slots;  // exactly three: normal, fire, bomb
  bool operator==(const RosterDef&) const = default;
};

struct SkillBarDef {
  std::string name;
  float needTime = 1;
  std::vector<std::string> icons;  // by the level's ballIconIndex
  Color color;
  bool operator==(const SkillBarDef&) const = default;
};

struct CardDef {
  std::string id;
  std::string Name;
  std::string Description;
  std::string buttonImage;
  std::vector<std::string> icon;  // by the level's ballIconIndex
  int characterIndex = 0;
  std::string skill;                 // one of kSkillKinds
  std::vector<size_t> addNewSkill;   // indexes into PlayerContent::cards
  bool operator==(const CardDef&) const = default;
};

struct PlayerContent {
  std::vector<BallDef> balls;  // exactly three, by ball kind
  std::vector<CharacterDef> characters;
  std::vector<RosterDef> rosters;
  std::map<std::string, size_t> levelRosters;  // level name -> index into rosters
  std::vector<SkillBarDef> bars;               // exactly three, by ball kind
  std::vector<CardDef> cards;
  std::vector<size_t> startPool;  // indexes into cards
  std::string cardPrompt;         // the line shown above the cards ("Choose a skill")

  [[nodiscard]] const RosterDef* RosterOf(const std::string& levelName) const;
  // How many cards of the deck shorten bar `bar` (each can be picked once).
  [[nodiscard]] int RateCardsOf(size_t bar) const;
  bool operator==(const PlayerContent&) const = default;
};

// The three files' texts, for checks on texts in memory (tests give broken files this way).
struct PlayerFiles {
  std::string label;  // "content"
  std::string characters, skills, cards;
};
// Checks the files against the shared content already in `content` (levels, settings) and sets
// content.player; or gives the one message naming the file, the field and the rule.
[[nodiscard]] std::optional<std::string> ParsePlayerContent(const PlayerFiles& files, GameContent& content);

// The fewest cards the pool can hold after `picks` picks, over every order of picking that the
// unlock tree allows; -1 when the deck has fewer cards than that. Index k of the result is for k
// picks, for k from 0 to maxPicks.
[[nodiscard]] std::vector<int> FewestCardsAfterPicks(const PlayerContent& player, size_t maxPicks);

}  // namespace hs::game
