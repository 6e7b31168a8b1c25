#include "game/tutorial/tutorial.h"

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/skills/skill_panel.h"
#include "platform/camera/camera.h"
#include "platform/effects/cutout_mask.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

namespace {

constexpr float kShotTimerDelay = 4.2f;    // real seconds after play begins
constexpr float kShotTimerPause = 2.0f;    // real seconds
constexpr float kCoinStepDelay = 2.5f;     // game seconds after the first coin appears
constexpr float kBarrelStepDelay = 11.0f;  // game seconds after the barrel is made
constexpr float kSpeedUpDelay = 5.0f;      // game seconds after the barrel tap
constexpr float kSpeedUpPause = 3.0f;      // real seconds
constexpr float kReminderSeconds = 3.0f;   // game seconds
constexpr int kWaveEntriesRemoved = 9;
const Vec3 kBarrelSpawn{0, 1.65f, 90};
constexpr float kBarrelTurn = 90;

void SetShape(GameObject& object, bool on) {
  if (auto* shape = object.GetComponent<Collider>()) shape->SetEnabled(on);
}

}  // namespace

void Tutorial::OnStart() {
  const int level = LevelManager::Instance(engine())->Level();
  if (level == 0) SetUpTutorialLevel();
  else if (level == 1 && !engine().store().HasKey(kFinishKey)) ScheduleReminder();
}

void Tutorial::SetUpTutorialLevel() {
  EconomyManager::Instance(engine())->SetCoin(0);
  UIManager* ui = UIManager::Instance(engine());
  ui->isGameStop = true;  // the fast-time control ignores taps until the speed-up step
  if (WavePanel* panel = ui->wavePanel.Get()) {
    // The first skill choice comes with the first experience grant, the second after 50.
    if (panel->needLevelValue.size() < 2) panel->needLevelValue.resize(2, 0);
    panel->needLevelValue[0] = 2;
    panel->needLevelValue[1] = 50;
  }
  EnemyManager* enemies = EnemyManager::Instance(engine());
  // One wave of 6 enemies, 6 s apart. The level's table has ten waves; whatever its length, one
  // wave is left: removing stops at the last entry instead of running past the list's end.
  if (enemies->waveSpawnCount.empty()) enemies->waveSpawnCount.push_back(0);
  if (enemies->waveSpawnTime.empty()) enemies->waveSpawnTime.push_back(0);
  enemies->waveSpawnCount[0] = kTutorialWaveEnemies;
  enemies->waveSpawnTime[0] = kTutorialWaveSpawnTime;
  if (WavePanel* panel = ui->wavePanel.Get())
    if (Label* caption = panel->waveText.Get()) caption->SetText("1/1");
  for (int i = 0; i < kWaveEntriesRemoved && enemies->waveSpawnCount.size() > 1; ++i)
    enemies->waveSpawnCount.erase(enemies->waveSpawnCount.begin() + 1);
  GameManager::Instance(engine())->OnGameStart.Subscribe(*this, [this] { TutorialStart(); });
}

void Tutorial::ScheduleReminder() {
  // The dial it points at is hidden in the menu and comes on screen with the start of play.
  GameManager::Instance(engine())->OnGameStart.Subscribe(*this, [this] { ShowReminder(); });
}

void Tutorial::ShowReminder() {
  ShowPanel(tutorialPanel, true);
  FitHole(thirdImage);
  if (Image* h = hand.Get()) h->gameObject().SetActive(true);
  if (Label* text = tutorialText.Get()) text->SetText(kSpeedUpText);
  engine().store().SetInt(kFinishKey, 1);  // stored at once: leaving early does not bring it back
  DelayedCall(*this, kReminderSeconds, [this] {
    if (GameObject* panel = tutorialPanel.Get(); panel && panel->activeInHierarchy()) panel->SetActive(false);
    if (Label* text = tutorialText.Get()) text->SetText("");
  });
}

void Tutorial::TutorialStart() {
  DelayedCall(*this, kShotTimerDelay, [this] {
    if (LevelEnded()) return;
    ShowPanel(tutorialPanel, true);
    FitHole(secondImage);
    if (Image* h = hand.Get()) h->gameObject().SetActive(false);
    if (Label* text = tutorialText1.Get()) text->SetText(kShotTimerText);
    SetTimeScale(0);
    DelayedCall(*this, kShotTimerPause, [this] {
      ResumeUnlessHeld();
      ShowPanel(tutorialPanel, false);
      if (Label* text = tutorialText1.Get()) text->SetText("");
    }, true);
  }, true);
}

void Tutorial::CoinTutorial(Transform& coin) {
  Ref<Transform> coinRef(coin);
  DelayedCall(*this, kCoinStepDelay, [this, coinRef] {
    if (LevelEnded()) return;
    UIManager::Instance(engine())->isGameStop = true;
    if (Transform* c = coinRef.Get()) SetShape(c->gameObject(), true);  // the coin can be tapped now
    ShowPanel(tutorialPanel2, true);
    if (Transform* c = coinRef.Get()) {
      PlaceOver(coinImage, *c);
      OpenWaitingStep(WaitingStep::Coin, c->gameObject());
    }
    BarrelTutorial();
    SetTimeScale(0);
  });
}

void Tutorial::BarrelTutorial() {
  if (!barrel) return;
  GameObject& made = engine().Instantiate(*barrel, kBarrelSpawn, Quat::Euler(0, kBarrelTurn, 0));
  SetShape(made, false);  // neither tappable nor able to blow up at the wall before its step
  Ref<GameObject> barrelRef(made);
  // Made while the coin step holds the game: the wait starts once the coin has been tapped.
  DelayedCall(*this, kBarrelStepDelay, [this, barrelRef] {
    if (LevelEnded()) return;
    GameObject* b = barrelRef.Get();
    if (!b) {
      // Gone before its step: there is nothing to highlight, and the tutorial goes on without it.
      EndBarrelStep();
      return;
    }
    ShowPanel(tutorialPanel3, true);
    SetShape(*b, true);
    PlaceOver(barrelImage, b->transform());
    OpenWaitingStep(WaitingStep::Barrel, *b);
    SetTimeScale(0);
  });
}

void Tutorial::SecondTutorial() {
  DelayedCall(*this, kSpeedUpDelay, [this] {
    if (LevelEnded()) return;
    UIManager::Instance(engine())->isGameStop = false;  // taps speed time up from here on
    ShowPanel(tutorialPanel, true);
    FitHole(thirdImage);
    if (Image* h = hand.Get()) h->gameObject().SetActive(true);
    if (Label* text = tutorialText.Get()) text->SetText(kSpeedUpText);
    FinishTutorial();
    SetTimeScale(0);
  });
}

void Tutorial::FinishTutorial() {
  DelayedCall(*this, kSpeedUpPause, [this] {
    ResumeUnlessHeld();
    ShowPanel(tutorialPanel, false);
    if (Label* text = tutorialText.Get()) text->SetText("");
  }, true);
}

void Tutorial::OnCoinTapped() {
  ResumeUnlessHeld();
  ShowPanel(tutorialPanel2, false);
  if (waiting_ == WaitingStep::Coin) CloseWaitingStep();
}

void Tutorial::OnBarrelTapped() { EndBarrelStep(); }

void Tutorial::OpenWaitingStep(WaitingStep step, GameObject& object) {
  waiting_ = step;
  waitingObject_ = Ref<GameObject>(object);
  HighlightForTaps(&object);
}

void Tutorial::CloseWaitingStep() {
  waiting_ = WaitingStep::None;
  waitingObject_ = {};
  HighlightForTaps(nullptr);
}

void Tutorial::EndCoinStep() { OnCoinTapped(); }

void Tutorial::EndBarrelStep() {
  ResumeUnlessHeld();
  ShowPanel(tutorialPanel3, false);
  if (waiting_ == WaitingStep::Barrel) CloseWaitingStep();
  // One speed-up step, whether the barrel went by its tap or without it.
  if (speedUpScheduled_) return;
  speedUpScheduled_ = true;
  SecondTutorial();
}

bool Tutorial::WaitingObjectGone() const {
  // Gone is whatever can no longer take the step's tap: destroyed, hidden, or with its shape off (a
  // barrel switches its shape off the moment it blows up).
  const GameObject* o = waitingObject_.Get();
  if (!o || !o->activeInHierarchy()) return true;
  const Collider* shape = o->GetComponent<Collider>();
  return !shape || !shape->enabled();
}

bool Tutorial::LevelEnded() const {
  const GameManager* gm = GameManager::Instance(engine());
  return gm && gm->gameStatus == GameManager::GameStatus::FINISH;
}

void Tutorial::LateUpdate() {
  if (waiting_ != WaitingStep::None) {
    if (LevelEnded()) {
      // No overlay stays over the result panels, and the game is not left paused behind them.
      ShowPanel(waiting_ == WaitingStep::Coin ? tutorialPanel2 : tutorialPanel3, false);
      CloseWaitingStep();
      ResumeUnlessHeld();
    } else if (WaitingObjectGone()) {
      if (waiting_ == WaitingStep::Coin) EndCoinStep();
      else EndBarrelStep();
    } else if (const GameObject* o = waitingObject_.Get()) {
      PlaceOver(waiting_ == WaitingStep::Coin ? coinImage : barrelImage, o->transform());
    }
  }
  // The HUD element under the main overlay's hole may move or grow (the dial pops up as play starts).
  if (const GameObject* panel = tutorialPanel.Get(); panel && panel->activeInHierarchy() && holeTarget_)
    FitHole(holeTarget_);
}

void Tutorial::ResumeUnlessHeld() {
  holding_ = false;  // this pause is over, whoever holds the game now
  // A tap during the speed-up pause may resume play, and an experience grant then open the cards;
  // setting 1 there would run the game behind them.
  UIManager* ui = UIManager::Instance(engine());
  SkillPanel* cards = ui ? ui->skillPanel.Get() : nullptr;
  if (cards && cards->gameObject().activeInHierarchy()) return;
  SetTimeScale(1);
}

void Tutorial::SetTimeScale(float scale) {
  engine().clock().SetTimeScale(scale);
  holding_ = scale == 0;
}

void Tutorial::OnDestroy() {
  // A reload in the middle of a pause (the pause overlay's restart) kills the pause's own end with
  // every tween: the hold ends here instead, so the next attempt does not start frozen. A tap of the
  // speed-up pause may have set fast time since; that survives the reload as fast time always does.
  if (!holding_ || engine().isQuitting()) return;
  holding_ = false;
  if (engine().clock().timeScale() == 0) engine().clock().SetTimeScale(1);
}

void Tutorial::ShowPanel(const Ref<GameObject>& panel, bool shown) {
  if (GameObject* p = panel.Get()) p->SetActive(shown);
}

void Tutorial::FitHole(const Ref<Image>& target) {
  holeTarget_ = target;
  CutoutMask* mask = cutoutMask.Get();
  Image* image = target.Get();
  RectTransform* rt = image ? image->rectTransform() : nullptr;
  if (!mask || !rt) return;
  const Rect r = rt->ScreenRect();
  mask->FitTo({r.x, r.y, r.w, r.h});
}

void Tutorial::PlaceOver(const Ref<RectTransform>& highlight, const Transform& object) {
  RectTransform* rt = highlight.Get();
  Camera* cam = Camera::Main(engine());
  if (!rt || !cam) return;
  const Vec3 s = cam->WorldToScreenPoint(object.position());
  rt->SetScreenPosition({s.x, s.y});
}

void Tutorial::HighlightForTaps(GameObject* object) {
  if (UIManager* ui = UIManager::Existing(engine())) ui->highlighted = object ? Ref<GameObject>(*object) : Ref<GameObject>{};
}

}  // namespace hs::game
