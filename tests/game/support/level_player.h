// level_player.h: plays one level headless as a player who watches the screen would.
//
// Every half second of real time it picks a skill card when the cards are up (the best by a fixed
// order of preference), taps the hovering coin nearest the wall that is on screen, and taps a barrel
// once it has rolled among the enemies (within `barrelReach` of the wall), or at once when the game
// is paused for the tutorial's barrel step. It starts play at once
// and stops when the level has ended or the time is up. The same seed and level play the same way
// every time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/game_manager.h"
#include "game/field/barrel.h"
#include "game/scenes/game_setup.h"
#include "game/skills/skill_panel.h"
#include "game/views/field_query.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace hs::game::testing {

class LevelPlayer {
 public:
  static constexpr float kDt = 1.0f / 60;
  static constexpr int kThinkFrames = 30;
  float barrelReach = 35;

  explicit LevelPlayer(Engine& engine) : engine_(engine) {}

  // Plays until the level ends or `seconds` of real time have passed, calling `onFrame` after each
  // frame. Gives whether the level ended.
  bool Play(double seconds, const std::function<void()>& onFrame) {
    ClickButton(engine_, "StartButton");
    const int frames = static_cast<int>(seconds / kDt);
    for (int f = 0; f < frames; ++f) {
      if (pointerHeld_) {
        engine_.input().QueuePointerUp(pointerAt_);
        pointerHeld_ = false;
      }
      if (f % kThinkFrames == 0) Think();
      engine_.Step(kDt);
      onFrame();
      if (Ended()) return true;
    }
    return false;
  }

  [[nodiscard]] bool Ended() const {
    const GameManager* gm = engine_.FindObjectOfType<GameManager>();
    return gm && gm->gameStatus == GameManager::GameStatus::FINISH;
  }

 private:
  void Think() {
    if (PickCard()) return;
    if (auto at = ScreenPositionOfNearest(engine_, "coin")) return Tap(*at);
    // A paused game with a barrel about is the tutorial's barrel step, waiting for that tap.
    const bool paused = engine_.clock().timeScale() == 0;
    for (Barrel* b : engine_.FindObjectsOfType<Barrel>()) {
      if (b->IsExploded() || (b->transform().position().z > barrelReach && !paused)) continue;
      if (auto at = ScreenPositionOfNearest(engine_, "barrel")) return Tap(*at);
    }
  }

  // Cards that make the shooters stronger first; the rest in the order dealt.
  static int Rank(std::string_view name) {
    static constexpr std::string_view kOrder[] = {"Bomb Ball", "Fire Ball", "Double Shot", "Triple Shot", "Twin Bombs",
                                                  "Twin Flames", "Quick Hands", "Fast Release"};
    for (size_t i = 0; i < std::size(kOrder); ++i)
      if (kOrder[i] == name) return static_cast<int>(i);
    return static_cast<int>(std::size(kOrder));
  }

  bool PickCard() {
    UISystem& ui = UISystem::Install(engine_);
    std::string best;
    int bestRank = 1 << 30;
    for (const char* name : {"Card0", "Card1", "Card2"}) {
      Button* b = ui.FindButton(name);
      const SkillButton* card = b ? b->gameObject().GetComponent<SkillButton>() : nullptr;
      if (!card || !card->nameText) continue;
      const int rank = Rank(card->nameText->text());
      if (rank < bestRank) {
        bestRank = rank;
        best = name;
      }
    }
    return !best.empty() && ui.ClickButton(best);
  }

  void Tap(Vec2 at) {
    engine_.input().QueuePointerDown(at);
    pointerHeld_ = true;
    pointerAt_ = at;
  }

  Engine& engine_;
  bool pointerHeld_ = false;
  Vec2 pointerAt_{};
};

}  // namespace hs::game::testing
