#include "app/autoplay/bot_sight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/core/level_manager.h"
#include "game/views/on_screen.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"

namespace hs::autoplay {

namespace {

bool Visible(const Graphic& g) {
  const RectTransform* rt = g.rectTransform();
  return rt && g.EffectiveAlpha() > 0.01f && rt->ScreenRect().w > 0 && rt->ScreenRect().h > 0;
}

void ReadHud(Engine& engine, ScreenView& view) {
  UISystem& ui = UISystem::Install(engine);
  std::vector<const hs::Button*> seen;
  for (Graphic* g : ui.DrawOrder()) {
    if (!Visible(*g)) continue;
    if (auto* label = dynamic_cast<hs::Label*>(g)) {
      view.labels.push_back({label->stableName(), label->text(), label->rectTransform()->ScreenRect()});
      continue;
    }
    auto* button = g->gameObject().GetComponent<hs::Button>();
    if (!button || std::find(seen.begin(), seen.end(), button) != seen.end()) continue;
    const RectTransform* rt = button->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    // A button under another element (a dim cover, a panel) is not there for the finger.
    const Rect r = rt->ScreenRect();
    if (ui.ButtonAt(r.center()) != button) continue;
    seen.push_back(button);
    view.buttons.push_back({button->gameObject().Path(), r, button->IsInteractable()});
  }
}

// An object shows unless it is off screen or under a HUD element that takes taps (a panel, a
// button, an icon). The decorations that let taps through, such as the tutorial's ring and hand
// around the coin it points at, or a line of text, leave it in sight.
bool Seen(const game::FieldObjectView& o, const game::HudLayout& hud) {
  if (o.placement == game::Placement::Visible) return true;
  if (o.placement != game::Placement::UnderHud) return false;
  for (const game::HudRect& r : hud.rects)
    if (r.rect.Contains(o.screen) && r.graphic && r.graphic->raycastTarget()) return false;
  return true;
}

float WallZ(Engine& engine) {
  const game::Level* level = engine.FindObjectOfType<game::Level>();
  const Transform* target = level ? level->wallTransform.Get() : nullptr;
  return target ? target->position().z : 0;
}

// The screen rectangle of an object's shape (the first collider on it), or of a small square
// around its position when it has none.
Rect ScreenBounds(const Camera& cam, const GameObject& object, Vec2 centre) {
  const Collider* collider = object.GetComponent<Collider>();
  if (!collider) return {centre.x - 20, centre.y - 20, 40, 40};
  const Aabb box = collider->bounds();
  float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z};
    const Vec3 s = cam.WorldToScreenPoint(corner);
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

const SeenLabel* ScreenView::Label(std::string_view path) const noexcept {
  for (const SeenLabel& l : labels)
    if (l.path == path) return &l;
  return nullptr;
}

const SeenButton* ScreenView::Button(std::string_view path) const noexcept {
  for (const SeenButton& b : buttons)
    if (b.path == path) return &b;
  return nullptr;
}

std::optional<double> ScreenView::Number(std::string_view path) const noexcept {
  const SeenLabel* l = Label(path);
  if (!l || l->text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(l->text.c_str(), &end);
  if (end == l->text.c_str()) return std::nullopt;
  return v;
}

ScreenReader::ScreenReader(Engine& engine) : engine_(engine) {}

ScreenView ScreenReader::Look() {
  ScreenView view;
  view.realTime = engine_.clock().unscaledTime();
  view.width = static_cast<float>(engine_.input().screenWidth());
  view.height = static_cast<float>(engine_.input().screenHeight());
  ReadHud(engine_, view);
  // The field as the game's own screen view places it: only what shows, off the HUD's rectangles,
  // is seen. A dim cover (the skill cards, a tutorial step with its hole over the coin) does not
  // hide the field; the policy answers the cards first. A coin flying to the HUD is no target.
  const game::ScreenView field = game::LookAtScreen(engine_);
  const Camera* cam = Camera::Main(engine_);
  const float wallZ = WallZ(engine_);
  for (const game::FieldObjectView& o : field.objects) {
    const GameObject* object = o.object.Get();
    if (!object || !cam || o.tapped || !Seen(o, field.hud)) continue;
    const SeenThing::Kind kind = o.kind == game::FieldKind::Coin     ? SeenThing::Kind::Coin
                                 : o.kind == game::FieldKind::Barrel ? SeenThing::Kind::Barrel
                                                                     : SeenThing::Kind::Enemy;
    view.things.push_back({kind, object->id().Key(), o.screen, ScreenBounds(*cam, *object, o.screen),
                           std::fabs(o.world.z - wallZ), o.world});
  }
  return view;
}

}  // namespace hs::autoplay
