#include "game/field/coin.h"

#include "game/core/economy_manager.h"
#include "game/core/level_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/wave_panel.h"
#include "game/tutorial/tutorial.h"
#include "platform/camera/camera.h"
#include "platform/effects/ui_particle_emitter.h"
#include "platform/physics/collider.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace hs::game {

namespace {

// The screen point a HUD element shows at: its rectangle's pivot, or for a plain object its x and y.
Vec2 ScreenPointOf(const Transform& t) {
  if (const auto* rt = t.gameObject().GetComponent<RectTransform>()) return rt->ScreenPosition();
  const Vec3 p = t.position();
  return {p.x, p.y};
}

}  // namespace

void Coin::OnStart() {
  Transform& t = transform();
  // The first coin of the tutorial level waits for the tutorial's coin step before it can be tapped.
  if (LevelManager::Instance(engine())->Level() == 0) {
    Tutorial* tutorial = Tutorial::Instance(engine());
    if (tutorial && !tutorial->isCoinDone) {
      if (auto* shape = gameObject().GetComponent<Collider>()) shape->SetEnabled(false);
      tutorial->isCoinDone = true;
      tutorial->CoinTutorial(t);
    }
  }
  if (auto* r = gameObject().GetComponent<MeshRenderer>()) myMat_ = MeshMaterial::Of(*r);
  DoMoveY(t, kBobHeight, kBobSeconds).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  DoRotate(t, {0, 360, 0}, kTurnSeconds, RotateMode::FullTurn).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  SpawnXpEffect();
}

void Coin::SpawnXpEffect() {
  Engine& e = engine();
  Camera* cam = Camera::Main(e);
  UIManager* ui = UIManager::Instance(engine());
  if (!xpParticle || !cam || !ui) return;
  const Vec3 screen = cam->WorldToScreenPoint(transform().position());
  GameObject& fx = e.Instantiate(*xpParticle, {screen.x, screen.y, 0}, Quat::Identity(), ui->canvas.Get());
  UIParticleEmitter* emitter = fx.GetComponentInChildren<UIParticleEmitter>();
  WavePanel* panel = ui->wavePanel.Get();
  Slider* bar = panel ? panel->slider.Get() : nullptr;
  if (!emitter || !bar) return;
  // The bar is a HUD rectangle: its screen point is read afresh every step, so a moving or resized
  // HUD is followed; once the bar is gone the particles land where it was last seen.
  Ref<Transform> barRef(bar->transform());
  emitter->SetTarget([barRef, last = ScreenPointOf(bar->transform())]() mutable {
    if (Transform* b = barRef.Get()) last = ScreenPointOf(*b);
    return last;
  });
}

void Coin::Touch() {
  if (isTouched_) return;
  Engine& e = engine();
  if (LevelManager::Instance(engine())->Level() == 0) {
    // Every coin tap of the tutorial level resumes play and closes the coin overlay.
    if (Tutorial* tutorial = Tutorial::Instance(engine())) tutorial->OnCoinTapped();
  }
  Transform& t = transform();
  e.tweens().Kill(t.objectId().Key());  // the bobbing and the spin stop where they are
  isTouched_ = true;

  Camera* cam = Camera::Main(e);
  UIManager* ui = UIManager::Instance(engine());
  Vec3 target = t.localPosition();
  if (cam) {
    Transform& camT = cam->transform();
    t.SetParent(&camT, true);  // from now on the coin rides with the camera
    target = t.localPosition();
    if (Transform* icon = ui ? ui->coinIcon.Get() : nullptr) {
      const Vec2 s = ScreenPointOf(*icon);
      const Vec3 world = cam->ScreenToWorldPoint({s.x, s.y, icon->position().z + kIconDepth});
      target = camT.InverseTransformPoint(world);
    }
  }
  DoLocalMove(t, target, kFlightSeconds).OnComplete([this] {
    EconomyManager* economy = EconomyManager::Instance(engine());
    economy->SetCoin(economy->Coin() + kValue);
    engine().DestroyImmediate(gameObject());
  });
}

bool Coin::OnMessage(std::string_view name) {
  if (name == "DestroyIt") {
    DestroyIt();
    return true;
  }
  if (name == "OpenHitFlash") {
    StartHitFlash();
    return true;
  }
  return false;
}

void Coin::StartHitFlash() {
  // White for 0.05 s, own look for 0.05 s, until the coin is tapped (checked before each flash).
  StartRoutine([this, white = false]() mutable -> Wait {
    auto* r = gameObject().GetComponent<MeshRenderer>();
    if (!white) {
      if (isTouched_) return Wait::Done();
      if (r) whiteMat.ApplyTo(*r);
    } else if (r) {
      myMat_.ApplyTo(*r);
    }
    white = !white;
    return Wait::Seconds(0.05);
  });
}

void Coin::DestroyIt() {
  if (isTouched_) return;  // a coin in flight is never shrunk
  DoScale(transform(), Vec3{0, 0, 0}, 0.2f).SetEase(Ease::InBack).OnComplete([this] {
    engine().Destroy(gameObject());
  });
}

void XP::OnStart() {
  // Not tied to this object: the grant comes even if the effect that carries it is gone by then.
  Engine& e = engine();
  e.tweens().DelayedCall(kDelay, [&e] {
    UIManager* ui = UIManager::Instance(e);
    WavePanel* panel = ui ? ui->wavePanel.Get() : nullptr;
    if (!panel) return;
    const float value = panel->SliderValue() + kAmount;
    panel->SetSliderValue(value);  // a full bar opens the skill cards
  });
}

}  // namespace hs::game
