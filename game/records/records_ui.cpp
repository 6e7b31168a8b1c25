#include "game/records/records_ui.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/records/record_keeper.h"
#include "platform/math/format.h"
#include "platform/object_tweens/component_tweens.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_system.h"

namespace hs::game {

namespace {

const Color kPanel{0.05f, 0.07f, 0.15f, 0.97f};
const Color kGold{1.0f, 0.84f, 0.2f};
const Color kDimStar{0.24f, 0.26f, 0.36f};
const Color kMuted{0.75f, 0.8f, 0.95f};
const Color kGreen{0.25f, 0.8f, 0.35f};
const Color kBlue{0.2f, 0.45f, 0.85f};
constexpr const char* kStar = "★";
constexpr const char* kNone = "—";

// The result panels' frame is centred at 45 % of the screen's height and 900 units tall; the card
// stands under it, from its centre like everything of the panel, so a taller screen keeps it there.
constexpr Vec2 kPanelCentre{0.5f, 0.45f};
constexpr float kCardTop = 450 + 24;
constexpr Vec2 kCardSize{860, 300};

std::string Plural(int n, const char* one, const char* many) { return FormatInt(n) + (n == 1 ? one : many); }

// "h:mm:ss" from an hour on, else "mm:ss" as the success panel writes its time.
std::string PlayTime(int seconds) {
  if (seconds < 3600) return FormatMinutesSeconds(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// A rich-text colour tag: <color=#RRGGBB>.
std::string ColorTag(Color c) {
  auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  char buf[24];
  std::snprintf(buf, sizeof buf, "<color=#%02X%02X%02X>", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

// Three stars in one text, the earned ones gold and the rest dim.
std::string StarsText(int earned) {
  std::string out = ColorTag(kGold);
  for (int i = 0; i < earned; ++i) out += kStar;
  out += "</color>" + ColorTag(kDimStar);
  for (int i = earned; i < kMaxStars; ++i) out += kStar;
  return out + "</color>";
}

std::string BestsLine(const LevelRecord& r) {
  return "BEST  WALL " + FormatInt(r.wall) + " %  ·  " + FormatMinutesSeconds(r.time) + "  ·  " +
         Plural(r.attempts, " TRY", " TRIES");
}

std::string RecordLine(const RecordedWin& w) {
  if (w.first) return "FIRST CLEAR!";
  if (!w.beatARecord()) return BestsLine(w.after);
  std::string out = "NEW RECORD: ";
  const char* sep = "";
  for (const auto& [beaten, name] : {std::pair{w.newWall, "WALL"}, {w.newTime, "TIME"}, {w.newAttempts, "TRIES"}}) {
    if (!beaten) continue;
    out += sep;
    out += name;
    sep = " · ";
  }
  return out;
}

void SetActive(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

// ---- the menu's button and the records view -------------------------------------------------------

// A disc of a finger's size (144 of the 1080 units across: 48 CSS pixels on a phone 360 wide), as
// the shell's controls; at the left edge, under the dial's place (which ends 286 units down).
constexpr float kButtonSize = 144;
constexpr Vec2 kButtonAt{30, 300};

Button& MakeMenuButton(Engine& e, Transform* canvas) {
  Image& disc = ui::AddImage(e, "RecordsButton", canvas, {{0, 0}, kButtonAt, {kButtonSize, kButtonSize}, {0, 0}},
                             "circle", {0.05f, 0.07f, 0.15f, 0.8f});
  ui::AddLabel(e, "Star", &disc.transform(), {{0.5f, 0.5f}, {0, -4}, {kButtonSize, kButtonSize}}, kStar, 88, kGold);
  ui::AddLabel(e, "Caption", &disc.transform(), {{0.5f, 1}, {0, 24}, {200, 40}}, "RECORDS", 30, kGold);
  return disc.gameObject().AddComponent<Button>();
}

// The view's frame: rows from the title down, the page turner, the stats, the close button.
constexpr float kFrameHeight = 1600;
constexpr float kTitleY = -720;
constexpr float kHeaderY = -630;
constexpr float kFirstRowY = -560;
constexpr float kRowStep = 76;
constexpr float kPagerY = -10;
constexpr float kStatsTitleY = 100;
constexpr float kFirstStatY = 170;
constexpr float kStatStep = 62;
constexpr float kCloseY = 660;
// The columns of a row, from the frame's centre: level, stars, time, attempts.
constexpr float kColumnX[4] = {-300, -80, 130, 320};
constexpr float kColumnW[4] = {240, 200, 180, 220};

constexpr const char* kStatCaptions[RecordsView::kStatLines] = {"LEVELS WON",    "PLAY TIME",     "ENEMIES DEFEATED",
                                                                "COINS EARNED",  "BARRELS BLOWN", "BEST DAILY"};

Label& ColumnLabel(Engine& e, std::string name, Transform* parent, int column, float y, float size, Color color,
                   std::string text = {}) {
  return ui::AddLabel(e, std::move(name), parent, {{0.5f, 0.5f}, {kColumnX[column], y}, {kColumnW[column], 70}},
                      std::move(text), size, color);
}

RecordsView& MakeView(Engine& e, Transform* canvas) {
  RectTransform& root = ui::Stretch(e, "RecordsView", canvas);
  root.gameObject().AddComponent<Image>(UISystem::Install(e).sprites().Add("dim")).SetColor({0, 0, 0, 0.6f});
  Transform* r = &root.transform();
  RecordsView& view = root.gameObject().AddComponent<RecordsView>();
  ui::AddImage(e, "Frame", r, {{0.5f, 0.5f}, {0, 0}, {960, kFrameHeight}}, "panel", kPanel);
  ui::AddLabel(e, "Title", r, {{0.5f, 0.5f}, {0, kTitleY}, {800, 110}}, "RECORDS", 90, kGold);
  const char* names[4] = {"Level", "Stars", "Time", "Attempts"};
  const char* headers[4] = {"LEVEL", "STARS", "BEST TIME", "FEWEST TRIES"};
  RectTransform& header = ui::Element(e, "Header", r, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
  for (int c = 0; c < 4; ++c) ColumnLabel(e, names[c], &header.transform(), c, kHeaderY, 28, kMuted, headers[c]);
  for (int i = 0; i < RecordsView::kRowsPerPage; ++i) {
    RectTransform& row = ui::Element(e, "Row" + std::to_string(i + 1), r, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    const float y = kFirstRowY + kRowStep * static_cast<float>(i);
    Transform* t = &row.transform();
    view.rows[i] = {Ref<GameObject>(&row.gameObject()), Ref<Label>(&ColumnLabel(e, "Level", t, 0, y, 44, Color::White())),
                    Ref<Label>(&ColumnLabel(e, "Stars", t, 1, y, 50, kGold)),
                    Ref<Label>(&ColumnLabel(e, "Time", t, 2, y, 44, Color::White())),
                    Ref<Label>(&ColumnLabel(e, "Attempts", t, 3, y, 40, Color::White()))};
    view.rows[i].stars->SetRichText(true);
  }
  view.empty = Ref<Label>(&ui::AddLabel(e, "Empty", r, {{0.5f, 0.5f}, {0, -320}, {800, 70}}, "", 44, kMuted));
  Button& prev = ui::AddButton(e, "RecordsPrev", r, {{0.5f, 0.5f}, {-320, kPagerY}, {200, 140}}, "◀", "button", kBlue);
  Button& next = ui::AddButton(e, "RecordsNext", r, {{0.5f, 0.5f}, {320, kPagerY}, {200, 140}}, "▶", "button", kBlue);
  prev.onClick.Subscribe(prev, [ref = Ref<RecordsView>(&view)] {
    if (ref) ref->Turn(-1);
  });
  next.onClick.Subscribe(next, [ref = Ref<RecordsView>(&view)] {
    if (ref) ref->Turn(1);
  });
  view.prev = Ref<GameObject>(&prev.gameObject());
  view.next = Ref<GameObject>(&next.gameObject());
  view.pageText = Ref<Label>(&ui::AddLabel(e, "Page", r, {{0.5f, 0.5f}, {0, kPagerY}, {300, 70}}, "", 44, kMuted));
  ui::AddLabel(e, "StatsTitle", r, {{0.5f, 0.5f}, {0, kStatsTitleY}, {800, 90}}, "STATS", 70, kGold);
  for (int i = 0; i < RecordsView::kStatLines; ++i) {
    RectTransform& line = ui::Element(e, "Stat" + std::to_string(i + 1), r,
                                      {{0.5f, 0.5f}, {0, kFirstStatY + kStatStep * static_cast<float>(i)}, {800, 60}});
    ui::AddLabel(e, "Caption", &line.transform(), {{0, 0.5f}, {0, 0}, {520, 60}, {0, 0.5f}}, kStatCaptions[i], 40, kMuted)
        .SetAlignment(TextAlignment::Left);
    Label& value = ui::AddLabel(e, "Value", &line.transform(), {{1, 0.5f}, {0, 0}, {300, 60}, {1, 0.5f}}, "", 44);
    value.SetAlignment(TextAlignment::Right);
    view.statValues[i] = Ref<Label>(&value);
  }
  ui::AddButton(e, "RecordsClose", r, {{0.5f, 0.5f}, {0, kCloseY}, {480, 140}}, "CLOSE", "button", kGreen);
  return view;
}

// Destroys the tree last-made first: each object gives its slot back before the one made before
// it, so the next objects made take the slots in the order they would have without the tree. The
// builders here make each element's children right after it, so the tree's order, parents before
// children and siblings in order, is the order they were made in.
void DestroyLastMadeFirst(Engine& e, GameObject& root) {
  std::vector<Ref<GameObject>> made;
  auto collect = [&made](auto& self, GameObject& o) -> void {
    made.emplace_back(&o);
    const Transform& t = o.transform();
    for (size_t c = 0; c < t.childCount(); ++c) self(self, t.GetChild(c)->gameObject());
  };
  collect(collect, root);
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (GameObject* o = it->Get()) e.DestroyImmediate(*o);
}

}  // namespace

// ---- SuccessCard ----------------------------------------------------------------------------------

void SuccessCard::ShowAfterCountUp(const Component& owner, GameObject& successPanel, const RecordedWin& win) {
  DelayedCall(owner, kRevealSeconds, [panel = Ref<GameObject>(&successPanel), win] {
    if (GameObject* p = panel.Get(); p && p->activeInHierarchy()) Make(*p, win);
  });
}

void SuccessCard::Make(GameObject& successPanel, const RecordedWin& win) {
  Engine& e = successPanel.engine();
  Image& back = ui::AddImage(e, "RecordsCard", &successPanel.transform(),
                             {kPanelCentre, {0, kCardTop + kCardSize.y / 2}, kCardSize}, "panel", kPanel);
  back.SetRaycastTarget(false);
  Transform* c = &back.transform();
  SuccessCard& card = back.gameObject().AddComponent<SuccessCard>();
  const int earned = win.stars();
  for (int i = 0; i < kMaxStars; ++i) {
    Label& star = ui::AddLabel(e, "Star" + std::to_string(i + 1), c,
                               {{0.5f, 0}, {-120 + 120.0f * static_cast<float>(i), 70}, {120, 120}}, kStar, 110,
                               i < earned ? kGold : kDimStar);
    card.stars[i] = Ref<Label>(&star);
    // One after another, each from nothing.
    DoScale(star.transform(), Vec3{0, 0, 0}, kStarPopSeconds)
        .From()
        .SetDelay(kStarGapSeconds * static_cast<float>(i))
        .SetEase(Ease::OutBack);
  }
  Label& wall = ui::AddLabel(e, "WallLeft", c, {{0.5f, 0}, {0, 148}, {800, 56}}, "", 44);
  Label& rule = ui::AddLabel(e, "StarRule", c, {{0.5f, 0}, {0, 200}, {820, 44}}, StarRuleText(), 30, kMuted);
  const bool news = win.first || win.beatARecord();
  Label& record = ui::AddLabel(e, "RecordLine", c, {{0.5f, 0}, {0, 254}, {820, 52}}, "", 40, news ? kGold : kMuted);
  card.wall = Ref<Label>(&wall);
  card.rule = Ref<Label>(&rule);
  card.record = Ref<Label>(&record);
  wall.SetText("WALL LEFT " + FormatInt(win.wall) + " %");
  record.SetText(RecordLine(win));
  // NEXT reloads the scene at the end of the frame: the card goes first (see the top of records_ui.h).
  if (Transform* next = successPanel.transform().Find("NextButton"))
    if (Button* b = next->gameObject().GetComponent<Button>())
      b->onClick.Subscribe(card, [ref = Ref<SuccessCard>(&card)] {
        if (ref) DestroyLastMadeFirst(ref->engine(), ref->gameObject());
      });
}

// ---- RecordsView ----------------------------------------------------------------------------------

void RecordsView::Turn(int pages) {
  page_ += pages;
  Fill();
}

void RecordsView::Fill() {
  RecordBook book(engine().store());
  const std::vector<LevelRecord> levels = book.Levels();
  const int count = static_cast<int>(levels.size());
  const int pages = std::max(1, (count + kRowsPerPage - 1) / kRowsPerPage);
  page_ = std::clamp(page_, 0, pages - 1);
  for (int i = 0; i < kRowsPerPage; ++i) {
    const int at = page_ * kRowsPerPage + i;
    Row& row = rows[i];
    SetActive(row.object.Get(), at < count);
    if (at >= count) continue;
    const LevelRecord& r = levels[static_cast<size_t>(at)];
    if (Label* l = row.level.Get()) l->SetText("LEVEL " + FormatInt(r.level));
    if (Label* l = row.stars.Get()) l->SetText(StarsText(r.stars()));
    if (Label* l = row.time.Get()) l->SetText(r.won ? FormatMinutesSeconds(r.time) : kNone);
    if (Label* l = row.attempts.Get()) l->SetText(r.won ? FormatInt(r.attempts) : FormatInt(r.tries) + " so far");
  }
  if (Label* l = empty.Get()) l->SetText(count == 0 ? "No level played yet" : "");
  SetActive(prev.Get(), pages > 1);
  SetActive(next.Get(), pages > 1);
  if (Label* l = pageText.Get()) l->SetText(pages > 1 ? FormatInt(page_ + 1) + " / " + FormatInt(pages) : "");

  const Stats s = book.ReadStats();
  const std::optional<int> daily = book.DailyBest();
  const std::string values[kStatLines] = {
      FormatInt(s.levelsWon),   PlayTime(s.playSeconds),  FormatInt(s.enemiesDefeated),
      FormatInt(s.coinsEarned), FormatInt(s.barrelsBlown),
      daily ? StarsText(StarsFor(*daily)) + " " + FormatInt(*daily) + " %" : kNone};
  for (int i = 0; i < kStatLines; ++i)
    if (Label* l = statValues[i].Get()) l->SetText(values[i]);
  if (Trace& trace = engine().trace(); trace.enabled())
    trace.Emit("recordsView", {{"page", page_ + 1}, {"pages", pages}, {"levels", count}});
}

// ---- RecordsMenu ----------------------------------------------------------------------------------

void RecordsMenu::OnCreate() {
  GameManager* gm = GameManager::Instance(engine());
  for (Event* ev : {&gm->OnGameStart, &gm->OnGameSuccess, &gm->OnGameFail})
    ev->Subscribe(*this, [this] { LeaveMenu(); });
  // Once the scene's creation is over, the level's template made among it.
  engine().onSceneLoaded.Subscribe(*this, [this] { MakeButton(); });
}

void RecordsMenu::MakeButton() {
  const GameManager* gm = GameManager::Existing(engine());
  if (button || !canvas || !gm || gm->gameStatus != GameManager::GameStatus::MENU) return;
  Button& b = MakeMenuButton(engine(), canvas.Get());
  b.onClick.Subscribe(b, [this] { Open(); });
  button = Ref<GameObject>(&b.gameObject());
}

void RecordsMenu::Open() {
  const GameManager* gm = GameManager::Existing(engine());
  if (view_ || !canvas || !gm || gm->gameStatus != GameManager::GameStatus::MENU) return;
  RecordsView& v = MakeView(engine(), canvas.Get());
  view_ = Ref<RecordsView>(&v);
  if (Transform* close = v.transform().Find("RecordsClose"))
    if (Button* b = close->gameObject().GetComponent<Button>()) b->onClick.Subscribe(*b, [this] { Close(); });
  v.Fill();
}

void RecordsMenu::Close() {
  if (RecordsView* v = view_.Get()) DestroyLastMadeFirst(engine(), v->gameObject());
  view_ = {};
}

void RecordsMenu::LeaveMenu() {
  Close();
  if (GameObject* b = button.Get()) DestroyLastMadeFirst(engine(), *b);
  button = {};
}

void BuildRecordsSceneParts(RecordsMenu& menu, Transform* canvas, GameObject* successPanel) {
  RecordKeeper& keeper = menu.gameObject().AddComponent<RecordKeeper>();
  keeper.successPanel = Ref<GameObject>(successPanel);
  menu.canvas = Ref<Transform>(canvas);
}

}  // namespace hs::game
