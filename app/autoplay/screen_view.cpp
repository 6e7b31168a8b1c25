#include "app/autoplay/screen_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/core/level_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "game/field/touch_manager.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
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

// The whole lane, from behind the wall to beyond the spawn lines, in one query.
constexpr Vec3 kLaneCentre{0, 0, 45};
constexpr float kLaneReach = 120;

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

class FieldReader {
 public:
  FieldReader(Engine& engine, const Camera& cam, ScreenView& view, float wallZ)
      : engine_(engine), cam_(cam), ui_(UISystem::Install(engine)), view_(view), wallZ_(wallZ) {}

  void Add(const Component& c, SeenThing::Kind kind) {
    const Vec3 world = c.transform().position();
    const Vec3 s = cam_.WorldToScreenPoint(world);
    const Vec2 at{s.x, s.y};
    if (s.z <= 0 || at.x < 0 || at.y < 0 || at.x >= static_cast<float>(engine_.input().screenWidth()) ||
        at.y >= static_cast<float>(engine_.input().screenHeight()))
      return;
    if (HiddenByHud(at)) return;
    view_.things.push_back({kind, c.gameObject().id().Key(), at, ScreenBounds(cam_, c.gameObject(), at),
                            std::fabs(world.z - wallZ_), world});
  }

 private:
  // A HUD element drawn nearly opaque hides the field under it; a see-through one (a dim cover, a
  // translucent panel) does not. The field's taps are not stopped by the HUD either way.
  [[nodiscard]] bool HiddenByHud(Vec2 at) const {
    for (const Graphic* g : ui_.RaycastAll(at))
      if (g->EffectiveAlpha() >= kOpaque) return true;
    return false;
  }
  static constexpr float kOpaque = 0.9f;

  Engine& engine_;
  const Camera& cam_;
  UISystem& ui_;
  ScreenView& view_;
  float wallZ_;
};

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

namespace detail {

// The level scene's lookups, found once per scene: a search of the whole scene is far dearer than
// a look at the screen.
struct ReaderCache {
  Ref<game::TouchManager> touch;
  Ref<game::EnemyManager> enemies;
  Ref<game::Level> level;
  std::vector<Collider*> found;

  void Refresh(Engine& engine) {
    if (!touch) touch = Ref<game::TouchManager>(engine.FindObjectOfType<game::TouchManager>());
    if (!enemies) enemies = Ref<game::EnemyManager>(engine.FindObjectOfType<game::EnemyManager>());
    if (!level) level = Ref<game::Level>(engine.FindObjectOfType<game::Level>());
  }
};

}  // namespace detail

ScreenReader::ScreenReader(Engine& engine) : engine_(engine), cache_(std::make_unique<detail::ReaderCache>()) {}
ScreenReader::~ScreenReader() = default;

ScreenView ScreenReader::Look() {
  ScreenView view;
  view.realTime = engine_.clock().unscaledTime();
  view.width = static_cast<float>(engine_.input().screenWidth());
  view.height = static_cast<float>(engine_.input().screenHeight());
  ReadHud(engine_, view);
  const Camera* cam = Camera::Main(engine_);
  PhysicsWorld* world = engine_.GetSystem<PhysicsWorld>();
  cache_->Refresh(engine_);
  if (!cam || !world || !cache_->level) return view;
  const Transform* wall = cache_->level->wallTransform.Get();
  FieldReader reader(engine_, *cam, view, wall ? wall->position().z : 0);
  // Coins and barrels are the shapes on the tappable layers; a coin whose shape is off (the
  // tutorial's, before its step) cannot be tapped and is left for later.
  if (game::TouchManager* touch = cache_->touch.Get()) {
    world->OverlapSphere(kLaneCentre, kLaneReach, touch->_layer, cache_->found);
    for (const Collider* c : cache_->found) {
      const GameObject& o = c->gameObject();
      if (const auto* coin = o.GetComponent<game::Coin>()) {
        if (!coin->IsTouched()) reader.Add(*coin, SeenThing::Kind::Coin);
      } else if (const auto* barrel = o.GetComponent<game::Barrel>()) {
        if (!barrel->IsExploded()) reader.Add(*barrel, SeenThing::Kind::Barrel);
      }
    }
  }
  if (game::EnemyManager* em = cache_->enemies.Get())
    for (const Ref<game::Enemy>& e : em->enemies)
      if (const game::Enemy* enemy = e.Get(); enemy && !enemy->isDie) reader.Add(*enemy, SeenThing::Kind::Enemy);
  return view;
}

}  // namespace hs::autoplay
