// record_keeper.h: the level scene's listener that keeps the records and totals of record_book.h.
//
// It changes nothing of the game: it answers the game's events and reads the game's values at them.
//   OnGameStart    an attempt begins on the level the stored index names: its tries count one more
//                  (written at once, so an attempt cut short by a crash still counts), and the wall's
//                  full health is read (after the health upgrade has been added to it).
//   OnGameSuccess  the attempt is won: the wall left (percent of full), the seconds of play (the
//                  wave panel's whole seconds) and the tries become the level's records where they
//                  beat them, and the success panel gets its records card at the end of its count-up.
//   OnGameFail     the attempt is lost.
// An attempt ends once: a second end (the developer key N after a loss, N twice) changes nothing,
// and a win that began no attempt (N in the menu) is no record. At an attempt's end, and when the
// scene goes (a restart, a quit) during one, its totals are added to the stats: its seconds of play,
// its kills (the spawner's count), the coins it earned (every rise of the balance during play: taps
// and wave bonuses; the first level's fixed 10 at a win is the rule's, not earned) and the barrels
// that blew up during play (told by the BarrelWatch on each barrel), and a won attempt counts a
// level won.
//
// Trace events of its own: "attempt" when one begins, "record" for a won one, "stats" whenever
// the totals are written; the writes of its keys show as "store" lines too, as every write does (the
// drills rebuild the save from them). A trace of the game reads as it did without the records, but
// for these lines.
#pragma once

#include <string_view>

#include "game/core/singleton.h"
#include "game/records/record_book.h"

namespace hs::game {

class RecordKeeper : public Singleton<RecordKeeper> {
 public:
  static constexpr std::string_view kTypeName = "RecordKeeper";

  Ref<GameObject> successPanel;  // where a win's records card goes (records_ui.h), if the scene has one

  // A barrel blew up; counted while an attempt is under way.
  void BarrelBlown() noexcept;
  [[nodiscard]] bool attemptUnderWay() const noexcept { return running_; }

  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin();
  void End(bool won);
  void Mirror();
  void AddToStats(bool won);
  void CoinsChanged();

  bool running_ = false;
  int level_ = 0;  // the level's number, 1-based
  float fullWall_ = 0;
  int seconds_ = 0;
  int kills_ = 0;
  double coins_ = 0;  // earned in this attempt
  int barrels_ = 0;
  float balance_ = 0;  // the balance at the last change seen
};

// On each barrel: tells the keeper when its barrel, having blown up, leaves the scene. A barrel
// blows up once (tapped, or at the wall) and goes at the end of that frame.
class BarrelWatch : public Component {
 public:
  void OnDestroy() override;
};

}  // namespace hs::game
