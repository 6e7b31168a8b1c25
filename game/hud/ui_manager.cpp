#include "game/hud/ui_manager.h"

#include "game/core/audio_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/hud/wave_panel.h"
#include "game/core/upgrade_manager.h"
#include "platform/math/format.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace hs::game {

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

void UIManager::OnCreate() {
  GameManager* gm = GameManager::Instance(engine());
  gm->OnGameFail.Subscribe(*this, [this] { Show(failPanel, true); });
  gm->OnGameSuccess.Subscribe(*this, [this] { Show(successPanel, true); });
  gm->OnGameStart.Subscribe(*this, [this] { OnPlayStarted(); });
}

void UIManager::OnStart() {
  if (Slider* bar = currentHealthSlider.Get()) bar->gameObject().SetActive(false);
  if (WavePanel* panel = wavePanel.Get()) panel->gameObject().SetActive(false);
  if (LevelManager::Instance(engine())->Level() == 0) Show(upgrades, false);
  KeyValueStore& store = engine().store();
  if (!store.HasKey(kFirstAttemptKey)) {
    Show(upgrades, false);
    store.SetInt(kFirstAttemptKey, 1);
  }
}

void UIManager::OnPlayStarted() {
  Show(pinkArea, true);
  // Straight onto the field: the start of play is not a hit (no shake, sound or failure test).
  wallHealth += UpgradeManager::Instance(engine())->hpValue;
  if (Slider* bar = currentHealthSlider.Get()) {
    bar->gameObject().SetActive(true);
    bar->SetMaxValue(wallHealth);
    bar->SetValue(wallHealth);
  }
  if (WavePanel* panel = wavePanel.Get()) panel->gameObject().SetActive(true);
  if (Transform* dial = chronometer.Get()) {
    dial->gameObject().SetActive(true);
    DoScale(*dial, Vec3{0, 0, 0}, 0.4f).From().SetEase(Ease::OutBack);
  }
  if (Slider* bar = currentHealthSlider.Get()) bar->SetValue(wallHealth);
  if (Label* label = wallHealthText.Get()) label->SetText(FormatNumber(wallHealth));
}

void UIManager::SetWallHealth(float value) {
  wallHealth = value;
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("wallHealth", {{"value", value}});
  if (value < 0) {
    // The breaking blow runs the whole reaction once more with 0, then declares the failure; the
    // steps below then run too, so that blow shakes, sounds and pops twice.
    SetWallHealth(0);
    // Once only, and never after a win: a ball an enemy threw before the last enemy died, or a blow
    // after the developer key N, can still break the wall of a level that has been won.
    if (!isDie_ && !LevelOver()) FinishGame();
  }
  WallAnim();
  AudioManager::Instance(engine())->PlaySound(AudioManager::SoundClip::WallHit);
  if (Slider* bar = currentHealthSlider.Get()) bar->SetValue(wallHealth);
  if (Label* label = wallHealthText.Get()) label->SetText(FormatNumber(wallHealth));
  PopHealthLabel();
}

bool UIManager::LevelOver() const {
  const GameManager* gm = GameManager::Existing(engine());
  return gm && gm->gameStatus == GameManager::GameStatus::FINISH;
}

void UIManager::PopHealthLabel() {
  Label* label = wallHealthText.Get();
  if (!label) return;
  Transform& t = label->transform();
  TweenSystem& tweens = engine().tweens();
  tweens.Complete(t.objectId().Key());
  t.SetLocalScale({1, 1, 1});
  DoScale(t, Vec3{0.15f, 0.15f, 0.15f}, 0.05f).SetRelative().SetLoops(2, LoopType::Yoyo);
}

void UIManager::WallAnim() {
  game::Level* level = LevelManager::Instance(engine())->CurrentLevel();
  if (!level) level = engine().FindObjectOfType<game::Level>();
  if (!level || !level->wallTransform || !level->wallTransform->parent()) return;
  Transform& body = *level->wallTransform->parent();
  const uint64_t key = body.objectId().Key();
  TweenSystem& tweens = engine().tweens();
  // A shake still running jumps to its end, which is the rest position: every shake is one
  // sequence of moves to fixed places around the rest, so overlapping blows can never leave the
  // wall (its trigger and the enemies' target with it) off its place.
  tweens.Complete(key);
  const float rest = body.localPosition().z;
  Sequence shake = tweens.CreateSequence();
  shake.Append(DoLocalMoveZ(body, rest + kShakeSwing, kShakeMoveSeconds).SetEase(Ease::Linear))
      .Append(DoLocalMoveZ(body, rest - kShakeSwing, kShakeMoveSeconds).SetEase(Ease::Linear))
      .Append(DoLocalMoveZ(body, rest, kShakeMoveSeconds).SetEase(Ease::Linear))
      .SetLink(key);
}

void UIManager::FinishGame() {
  isDie_ = true;
  GameManager::Instance(engine())->Fail();
}

void UIManager::RestartGame() { LevelManager::Instance(engine())->RestartLevel(); }

void UIManager::NewWaveTextAnim() {
  RectTransform* banner = newWaveText.Get();
  if (!banner) return;
  banner->gameObject().SetActive(true);
  banner->SetAnchoredPosition({0, 0});
  banner->transform().SetLocalScale({1, 1, 0});
  if (Label* label = banner->gameObject().GetComponent<Label>()) label->SetAlpha(1);
  if (Label* countDown = countDownText.Get()) countDown->gameObject().SetActive(false);
  Transform& t = banner->transform();
  Sequence seq = engine().tweens().CreateSequence();
  seq.AppendInterval(2.0f);
  seq.Append(DoScale(t, Vec3{0, 0, 0}, 0.2f).SetEase(Ease::InBack));
}

}  // namespace hs::game
