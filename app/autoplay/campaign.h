// campaign.h: one policy plays the campaign headless, closed loop, in one engine.
//
// Every frame the player looks at the screen (bot_sight.h), decides (policy.h) and its tap goes
// into the engine's input queue like a finger's: the pointer goes down at a pixel and comes up on
// the next frame. The engine steps at a fixed real frame time with the run's seed, so a run is
// repeatable. Alongside, the harness (not the player) writes down each attempt: the level, how it
// ended, the real time it took, the wall's health and the wave reached, and every hand of cards
// dealt.
//
// An attempt that is neither won nor lost within the time limit (a player who never taps the
// tutorial's coin waits for ever) ends as stuck. A level not won within the attempt cap, or stuck,
// is given up: the run goes on from a save at the next level (the level index moved on and the
// upgrades reset, as a win would leave them), or stops there when asked to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/policy.h"
#include "game/content/content.h"

namespace hs::autoplay {

enum class Outcome : uint8_t { Won, Lost, Stuck };
[[nodiscard]] const char* OutcomeName(Outcome o) noexcept;

struct Attempt {
  int level = 0;             // the 0-based level index
  std::string levelName;     // the template played (a random level's own name)
  bool random = false;       // drawn from the random pool
  int number = 1;            // 1 for the first attempt at this level
  Outcome outcome = Outcome::Stuck;
  double playSeconds = 0;    // real seconds from the start button to the end (the HUD's timer)
  float wallLeft = 0;        // the wall's health at the end
  float wallMax = 0;         // its health when play started (base plus the health upgrade)
  int wave = 0;              // the 1-based wave being played at the end
  int waves = 0;             // the level's number of waves
  int kills = 0;
  float coinsAtStart = 0;    // the balance when play started (after buying upgrades)
  // The wall's health and the real seconds since the start of play when each wave began (the
  // last entry: at the end), to see where in a level the wall is worn down.
  std::vector<float> wallByWave;
  std::vector<float> secondsByWave;
};

struct Hand {
  int level = 0;
  std::vector<std::string> cards;  // the names dealt, left to right
};

struct RunResult {
  std::string policy;
  uint64_t seed = 0;
  std::vector<Attempt> attempts;
  std::vector<Hand> hands;
  std::vector<int> givenUp;   // levels given up (cap reached or stuck)
  int levelsPlayed = 0;       // levels won or given up
  double realSeconds = 0;     // the game's real time over the whole run
  double wallSeconds = 0;     // how long the machine took to play it
  int taps = 0, misses = 0;
  std::string error;          // set when the run could not be played
};

struct CampaignOptions {
  int levels = 10;                 // levels to play, from the save's level on
  int attemptCap = 8;              // attempts per level before it is given up
  double attemptSeconds = 900;     // real seconds an attempt may last before it counts as stuck
  bool stopAtGiveUp = false;       // end the run at the first level given up
  double dt = 1.0 / 60;            // real seconds per frame
  std::optional<std::string> fromSave;  // a save directory copied as the starting point
  std::optional<int> fromLevel;    // or a fresh save that starts at this level index
  std::optional<std::string> trace;  // write the game's trace (and the player's taps) here; "-": stdout
};

// Plays one run. A fresh save lives in memory; a given one is copied to a temporary directory that
// is removed afterwards, so the original is never written. A copy the store could not write at the
// end, or a trace that could not be written whole, is the run's error. A stop asked for by SIGINT or
// SIGTERM (stop_signal.h) ends the run after the frame it came in, with an error saying so.
[[nodiscard]] RunResult PlayCampaign(std::shared_ptr<const game::GameContent> content, const CampaignOptions& options,
                                     const Policy& policy, uint64_t seed);

}  // namespace hs::autoplay
