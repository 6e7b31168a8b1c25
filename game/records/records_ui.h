// records_ui.h: what the player sees of the records: the success panel's records card, and the
// menu's records button with the view it opens.
//
// The records card (SuccessPanel/RecordsCard) stands under the success panel's frame, beside its
// four lines, which it leaves as they are. It shows once the panel's count-up is over, with the
// celebration burst (kRevealSeconds after the panel at a time scale of 1, in scaled game time like
// the panel, so the skill cards hold it too), and its stars pop in one after another. Its lines:
// the stars this win earned (gold, the rest dim), the wall left, the star rule in words, and what
// the win beat ("NEW RECORD: WALL · TIME"), or "FIRST CLEAR!" on the level's first win, or else the
// level's bests.
//
// The records button (HUD/RecordsButton, a star on a disc) stands at the top left of the level
// scene's menu, over the stands beside the far end of the lane, under the place the dial takes in
// play: clear of every HUD element and of the lane. It is there only while the level waits in MENU.
// It opens the records view (HUD/RecordsView), a panel over the HUD: each level played, highest
// number first, kRowsPerPage to a page (RecordsPrev and RecordsNext turn the pages), with its stars,
// fastest win and fewest attempts ("3 so far" for a level not won yet), and under them the stats,
// the best daily among them ("—" while no daily challenge has been won). RecordsClose closes it, and
// it closes when the level leaves MENU. It reads the store each time it opens or turns a page, and
// then writes the trace event "recordsView".
//
// The objects of play keep the numbers they have without the records (the trace shows a ball's
// object slot as its id): the card and the view are made only when they are first needed, and the
// button, the one part made with the scene, is made last and goes when play starts, giving its
// slots back in the order it took them.
#pragma once

#include "game/records/record_book.h"
#include "game/results/result_panels.h"
#include "platform/core/engine.h"

namespace hs {
class Label;
}

namespace hs::game {

class SuccessCard : public Component {
 public:
  // The success panel's count-up: its fade and four lines, each popping in and waiting; then the burst.
  static constexpr float kRevealSeconds =
      ResultPanel::kFadeSeconds + 4 * (ResultPanel::kPopSeconds + ResultPanel::kLineInterval);
  static constexpr float kStarPopSeconds = 0.3f;
  static constexpr float kStarGapSeconds = 0.15f;

  // Makes the card on the success panel with the win's lines once the panel's count-up is over
  // (a delayed call owned by `owner`), if the panel still shows then.
  static void ShowAfterCountUp(const Component& owner, GameObject& successPanel, const RecordedWin& win);

  Ref<Label> stars[kMaxStars];
  Ref<Label> wall;
  Ref<Label> rule;
  Ref<Label> record;

 private:
  static void Make(GameObject& successPanel, const RecordedWin& win);
};

class RecordsView : public Component {
 public:
  static constexpr int kRowsPerPage = 7;
  static constexpr int kStatLines = 6;

  struct Row {
    Ref<GameObject> object;
    Ref<Label> level, stars, time, attempts;
  };

  Row rows[kRowsPerPage];
  Ref<Label> empty;  // "No level played yet"
  Ref<Label> pageText;
  Ref<GameObject> prev, next;
  Ref<Label> statValues[kStatLines];

  // Moves by `pages` (kept within the pages there are) and shows that page.
  void Turn(int pages);
  // Reads the store and shows the page.
  void Fill();
  [[nodiscard]] int page() const noexcept { return page_; }

 private:
  int page_ = 0;
};

// The menu's part: the button, and the view it opens (made at its first opening).
class RecordsMenu : public Component {
 public:
  Ref<Transform> canvas;   // where the button and the view go
  Ref<GameObject> button;  // the records button, while the level waits in MENU

  void Open();
  void Close();
  [[nodiscard]] RecordsView* view() const noexcept { return view_.Get(); }

  void OnCreate() override;

 private:
  void MakeButton();
  void LeaveMenu();

  Ref<RecordsView> view_;
};

// The keeper (record_keeper.h) beside the menu's part, which puts its button on `canvas` once the
// scene is loaded. Called last in the scene's build. The menu's part is added first, before the
// other subscribers of the game's events are made, so that its button is gone before the start of
// play makes anything.
void BuildRecordsSceneParts(RecordsMenu& menu, Transform* canvas, GameObject* successPanel);

}  // namespace hs::game
