// field_query.cpp: where the headless script's "tapObject" taps.
#include "game/views/field_query.h"

#include <cmath>
#include <limits>

#include "game/core/level_manager.h"
#include "game/field/barrel.h"
#include "game/field/coin.h"
#include "platform/camera/camera.h"

namespace hs::game {

namespace {

// The z of the wall the enemies walk to, or 0 when the scene has no level.
float WallZ(Engine& engine) {
  Level* level = engine.FindObjectOfType<Level>();
  Transform* target = level ? level->wallTransform.Get() : nullptr;
  return target ? target->position().z : 0;
}

bool OnScreen(Engine& engine, Vec3 screen) {
  const Input& in = engine.input();
  return screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(in.screenWidth()) &&
         screen.y < static_cast<float>(in.screenHeight());
}

template <class T, class Usable>
std::optional<Vec2> Nearest(Engine& engine, Camera& cam, Usable usable) {
  const float wallZ = WallZ(engine);
  std::optional<Vec2> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (T* object : engine.FindObjectsOfType<T>()) {
    if (!usable(*object)) continue;
    const Vec3 world = object->transform().position();
    const Vec3 screen = cam.WorldToScreenPoint(world);
    if (!OnScreen(engine, screen)) continue;
    const float distance = std::fabs(world.z - wallZ);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = Vec2{screen.x, screen.y};
    }
  }
  return best;
}

}  // namespace

std::optional<Vec2> ScreenPositionOfNearest(Engine& engine, std::string_view kind) {
  Camera* cam = Camera::Main(engine);
  if (!cam) return std::nullopt;
  // Hovering coins are the ones a tap collects; a coin already flying to the HUD is tapped only when
  // no other is there (a second tap on it changes nothing). Barrels already blown up are gone.
  if (kind == "coin") {
    if (auto at = Nearest<Coin>(engine, *cam, [](const Coin& c) { return !c.IsTouched(); })) return at;
    return Nearest<Coin>(engine, *cam, [](const Coin& c) { return c.IsTouched(); });
  }
  if (kind == "barrel") return Nearest<Barrel>(engine, *cam, [](const Barrel& b) { return !b.IsExploded(); });
  return std::nullopt;
}

}  // namespace hs::game
