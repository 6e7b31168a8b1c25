/*
 * Looping tweens started once in OnStart drive the pulses, while the followers work in LateUpdate,
 * after the frame's updates have moved what they read. OnStart captures what later frames rely on,
 * such as the camera reference or the rotation to restore. A missing camera, mask or target just
 * skips that frame's work.
 */
#include "game/tutorial/cosmetics.h"

#include "platform/animation/clip_player.h"
#include "platform/camera/camera.h"
#include "platform/effects/cutout_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/object_tweens/transform_tweens.h"
#include "platform/object_tweens/component_tweens.h"

namespace hs::game {

void HandAnim::OnStart() {
  DoScale(transform(), Vec3{0.2f, 0.2f, 0.2f}, 0.3f)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo)
      .SetUpdate(true);
}

void TextAnim::OnStart() {
  DoScale(transform(), Vec3{0.1f, 0.1f, 0.1f}, 0.7f).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void LookAtCam::OnStart() {
  if (Camera* cam = Camera::Main(engine())) camTransform_ = Ref<Transform>(cam->transform());
}

void LookAtCam::LateUpdate() {
  // The camera the virtual cameras move is read afresh every frame; if it is gone, look for the
  // main camera again.
  if (!camTransform_)
    if (Camera* cam = Camera::Main(engine())) camTransform_ = Ref<Transform>(cam->transform());
  Transform* cam = camTransform_.Get();
  if (!cam) return;
  const Vec3 away = transform().position() - cam->position();
  // The squared length is compared, so this trips within 1e-6 units of the camera, where no
  // direction can be derived; the last rotation stays.
  if (LengthSquared(away) < 1e-12f) return;
  transform().SetRotation(Quat::LookRotation(away, Vec3::Up()));
}

void BombFloorImage::OnStart() { rotation_ = transform().rotation(); }

void BombFloorImage::LateUpdate() { transform().SetRotation(rotation_); }

void CutoutFollow::LateUpdate() {
  CutoutMask* m = mask.Get();
  RectTransform* t = target.Get();
  // With either reference empty, the hole keeps its last fit.
  if (!m || !t) return;
  const Rect r = t->ScreenRect();
  m->FitTo({r.x, r.y, r.w, r.h});
}

namespace {
constexpr float kToIdle = 0.3f;
constexpr float kFade = 0.2f;
}  // namespace

void deneme::OnStart() {
  if (auto* player = gameObject().GetComponent<ClipPlayer>()) player->CrossFade("Idle", kToIdle);
}

void deneme::Update() {
  if (!engine().input().GetKeyDown(Key::A)) return;
  auto* player = gameObject().GetComponent<ClipPlayer>();
  if (!player) return;
  player->CrossFade("Shoot", kFade);
  // Each press schedules its own return.
  DelayedCall(*this, delay, [ref = Ref<ClipPlayer>(player)] {
    // The Ref covers a player destroyed during the delay. With delay 0.5, presses at 0 and 0.3 s
    // return at 0.5 and 0.8 s, the first 0.2 s into the second "Shoot".
    if (ClipPlayer* p = ref.Get()) p->CrossFade("Idle", kFade);
  });
}

}  // namespace hs::game
