#include "game/records/record_keeper.h"

#include <cmath>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/field/barrel.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/records/records_ui.h"

namespace hs::game {

namespace {

bool Playing(Engine& e) {
  const GameManager* gm = GameManager::Existing(e);
  return gm && gm->gameStatus == GameManager::GameStatus::PLAY;
}

}  // namespace

void RecordKeeper::OnCreate() {
  GameManager* gm = GameManager::Instance(engine());
  gm->OnGameStart.Subscribe(*this, [this] { Begin(); });
  gm->OnGameSuccess.Subscribe(*this, [this] { End(true); });
  gm->OnGameFail.Subscribe(*this, [this] { End(false); });
  EconomyManager::Instance(engine())->OnCoinChange.Subscribe(*this, [this] { CoinsChanged(); });
}

void RecordKeeper::Begin() {
  if (running_) return;
  Engine& e = engine();
  running_ = true;
  level_ = LevelManager::Instance(e)->Level() + 1;
  fullWall_ = UIManager::Instance(e)->WallHealth();
  seconds_ = kills_ = barrels_ = 0;
  coins_ = 0;
  balance_ = EconomyManager::Instance(e)->Coin();
  const int tries = RecordBook(e.store()).BeginAttempt(level_);
  if (Trace& trace = e.trace(); trace.enabled()) trace.Emit("attempt", {{"level", level_}, {"tries", tries}});
}

void RecordKeeper::Update() {
  if (running_) Mirror();
}

// The attempt's counts as the game holds them now, kept here so that they outlast the managers
// when the scene goes.
void RecordKeeper::Mirror() {
  Engine& e = engine();
  if (const UIManager* ui = UIManager::Existing(e); ui && ui->wavePanel) seconds_ = ui->wavePanel->count;
  if (const EnemyManager* em = EnemyManager::Existing(e)) kills_ = em->enemyCount;
}

void RecordKeeper::CoinsChanged() {
  const float now = EconomyManager::Instance(engine())->Coin();
  if (running_ && Playing(engine()) && now > balance_) coins_ += static_cast<double>(now - balance_);
  balance_ = now;
}

void RecordKeeper::BarrelBlown() noexcept {
  if (running_) ++barrels_;
}

void RecordKeeper::End(bool won) {
  if (!running_) return;
  Engine& e = engine();
  Mirror();
  // Barrels that blew up this frame leave the scene at its end, after the attempt has ended.
  for (const Barrel* b : e.FindObjectsOfType<Barrel>())
    if (b->IsExploded()) ++barrels_;
  running_ = false;
  if (won) {
    const int wall = WallPercent(UIManager::Instance(e)->WallHealth(), fullWall_);
    const RecordedWin w = RecordBook(e.store()).RecordWin(level_, wall, seconds_);
    if (Trace& trace = e.trace(); trace.enabled()) {
      trace.Emit("record", {{"level", level_}, {"wall", w.wall}, {"time", w.time}, {"attempts", w.attempts},
                            {"stars", w.stars()}, {"first", w.first}, {"newWall", w.newWall},
                            {"newTime", w.newTime}, {"newAttempts", w.newAttempts}});
    }
    if (GameObject* panel = successPanel.Get()) SuccessCard::ShowAfterCountUp(*this, *panel, w);
  }
  AddToStats(won);
}

void RecordKeeper::OnDestroy() {
  // The scene goes during an attempt (a restart, a quit): what was played still counts.
  if (!running_) return;
  running_ = false;
  AddToStats(false);
}

void RecordKeeper::AddToStats(bool won) {
  Engine& e = engine();
  Stats delta;
  delta.levelsWon = won ? 1 : 0;
  delta.playSeconds = seconds_;
  delta.enemiesDefeated = kills_;
  delta.coinsEarned = static_cast<int>(std::floor(coins_));
  delta.barrelsBlown = barrels_;
  RecordBook book(e.store());
  book.AddStats(delta);
  if (Trace& trace = e.trace(); trace.enabled()) {
    const Stats s = book.ReadStats();
    trace.Emit("stats", {{"levelsWon", s.levelsWon}, {"playSeconds", s.playSeconds},
                         {"enemiesDefeated", s.enemiesDefeated}, {"coinsEarned", s.coinsEarned},
                         {"barrelsBlown", s.barrelsBlown}});
  }
}

void BarrelWatch::OnDestroy() {
  const Barrel* barrel = gameObject().GetComponent<Barrel>();
  if (!barrel || !barrel->IsExploded()) return;
  if (RecordKeeper* keeper = RecordKeeper::Existing(engine())) keeper->BarrelBlown();
}

}  // namespace hs::game
