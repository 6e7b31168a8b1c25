// on_screen.cpp: reading the HUD's rectangles and projecting the field's objects through the
// main camera.
#include "game/views/on_screen.h"

#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "game/hud/ui_manager.h"
#include "game/views/figure_outline.h"
#include "platform/camera/camera.h"
#include "platform/effects/cutout_mask.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace hs::game {

namespace {

Vec2 ScreenSize(Engine& engine) {
  const Input& in = engine.input();
  return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

bool DrawsSomething(const Graphic& g) {
  if (g.EffectiveAlpha() <= kHudMinAlpha) return false;
  if (const auto* label = dynamic_cast<const Label*>(&g)) return !label->text().empty();
  return true;
}

// The screen area the rectangle covers, clipped to the screen.
float VisibleArea(const Rect& r, Vec2 screen) {
  const float w = std::min(r.xMax(), screen.x) - std::max(r.x, 0.0f);
  const float h = std::min(r.yMax(), screen.y) - std::max(r.y, 0.0f);
  return w > 0 && h > 0 ? w * h : 0;
}

// The middle of an enemy's body: the centre of its collider, else a metre above its feet.
Vec3 EnemyCentre(const Enemy& enemy) {
  const Transform& t = enemy.transform();
  if (const Collider* c = enemy.gameObject().GetComponent<Collider>())
    return t.position() + Rotate(t.rotation(), Scale(t.lossyScale(), c->center()));
  return t.position() + Vec3{0, 1, 0};
}

// The rectangle of the panel the coin icon sits in (the icon's own when it has no panel).
std::optional<Rect> CoinPanelRect(const Engine& engine) {
  const UIManager* ui = engine.FindObjectOfType<UIManager>();
  const Transform* icon = ui ? ui->coinIcon.Get() : nullptr;
  if (!icon) return std::nullopt;
  const Transform* panel = icon->parent() ? icon->parent() : icon;
  const RectTransform* rt = panel->gameObject().GetComponent<RectTransform>();
  if (!rt || panel->gameObject().GetComponent<Canvas>()) rt = icon->gameObject().GetComponent<RectTransform>();
  return rt ? std::optional<Rect>(rt->ScreenRect()) : std::nullopt;
}

class Projector {
 public:
  Projector(Engine& engine, const HudLayout& hud)
      : camera_(Camera::Main(engine)), screen_(ScreenSize(engine)), hud_(hud), coinPanel_(CoinPanelRect(engine)) {
    if (const Level* level = engine.FindObjectOfType<Level>()) spawnLine_ = static_cast<float>(level->range);
  }

  FieldObjectView Place(FieldKind kind, GameObject& object, Vec3 centre) const {
    FieldObjectView v;
    v.kind = kind;
    v.object = Ref<GameObject>(&object);
    v.world = centre;
    v.beyondSpawnLine = spawnLine_ && centre.z > *spawnLine_;
    if (!camera_) {
      v.placement = Placement::OffScreen;
      return v;
    }
    const Vec3 s = camera_->WorldToScreenPoint(centre);
    v.screen = {s.x, s.y};
    v.depth = s.z;
    v.placement = PlaceOnScreen(v.screen, v.depth, screen_, hud_, &v.hud);
    return v;
  }

  // A living enemy's figure: its model.
  void AddOutline(FieldObjectView& v, const Enemy& enemy) const {
    if (const GameObject* model = enemy._model.Get(); camera_ && model) v.outline = OutlineOnScreen(*camera_, *model);
  }

  void MarkFlight(FieldObjectView& v) const {
    v.tapped = true;
    v.arriving = coinPanel_ && v.depth > 0 && coinPanel_->Contains(v.screen);
  }

 private:
  Camera* camera_;
  Vec2 screen_;
  const HudLayout& hud_;
  std::optional<Rect> coinPanel_;
  std::optional<float> spawnLine_;
};

}  // namespace

std::string_view FieldKindName(FieldKind kind) noexcept {
  switch (kind) {
    case FieldKind::Coin: return "coin";
    case FieldKind::Barrel: return "barrel";
    case FieldKind::Enemy: return "enemy";
  }
  return "?";
}

std::optional<size_t> HudLayout::Under(Vec2 screenPoint) const noexcept {
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].rect.Contains(screenPoint)) return i;
  return std::nullopt;
}

HudLayout ReadHudLayout(Engine& engine) {
  HudLayout out;
  const Vec2 screen = ScreenSize(engine);
  const float screenArea = screen.x * screen.y;
  if (const UISystem* ui = engine.GetSystem<UISystem>()) {
    for (const Graphic* g : ui->DrawOrder()) {
      if (!DrawsSomething(*g)) continue;
      const Rect r = g->rectTransform()->ScreenRect();
      const float area = VisibleArea(r, screen);
      if (area <= 0) continue;
      if (area >= kCoverShare * screenArea) {
        out.covered = true;
        continue;
      }
      out.rects.push_back({g, g->gameObject().name, r});
    }
  }
  for (const CutoutMask* mask : engine.FindObjectsOfType<CutoutMask>())
    if (mask->isActiveAndEnabled() && mask->dimColor.a > kHudMinAlpha) out.covered = true;
  return out;
}

Placement PlaceOnScreen(Vec2 p, float depth, Vec2 screenSize, const HudLayout& hud, std::optional<size_t>* under) noexcept {
  if (under) *under = std::nullopt;
  if (depth <= 0 || p.x < 0 || p.y < 0 || p.x >= screenSize.x || p.y >= screenSize.y) return Placement::OffScreen;
  const std::optional<size_t> i = hud.Under(p);
  if (under) *under = i;
  return i ? Placement::UnderHud : Placement::Visible;
}

ScreenView LookAtScreen(Engine& engine, ScreenDetail detail) {
  ScreenView view;
  view.screenSize = ScreenSize(engine);
  view.hud = ReadHudLayout(engine);
  const Projector projector(engine, view.hud);
  for (Coin* coin : engine.FindObjectsOfType<Coin>()) {
    FieldObjectView v = projector.Place(FieldKind::Coin, coin->gameObject(), coin->transform().position());
    if (coin->IsTouched()) projector.MarkFlight(v);
    view.objects.push_back(v);
  }
  for (Barrel* barrel : engine.FindObjectsOfType<Barrel>())
    if (!barrel->IsExploded())
      view.objects.push_back(projector.Place(FieldKind::Barrel, barrel->gameObject(), barrel->transform().position()));
  for (Enemy* enemy : engine.FindObjectsOfType<Enemy>()) {
    if (enemy->isDie) continue;
    FieldObjectView v = projector.Place(FieldKind::Enemy, enemy->gameObject(), EnemyCentre(*enemy));
    if (detail == ScreenDetail::Outlines) projector.AddOutline(v, *enemy);
    view.objects.push_back(v);
  }
  return view;
}

}  // namespace hs::game
