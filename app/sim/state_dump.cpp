#include "app/sim/state_dump.h"

#include <nlohmann/json.hpp>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/tap_tap_manager.h"
#include "game/hud/ui_manager.h"
#include "game/scenes/game_setup.h"
#include "game/views/describe.h"
#include "platform/ui/slider.h"

namespace hs::sim {

namespace {

using nlohmann::ordered_json;

// The store as JSON text. A plain (sorted) JSON object, not an ordered one: each insertion into an
// ordered object searches it from the start, which made a dump of 100,000 keys take seconds.
std::string StoreToJsonText(const KeyValueStore& store) {
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& key : store.Keys()) {
    const auto value = store.Get(key);
    if (!value) continue;
    if (const int* i = std::get_if<int>(&*value)) out.emplace(key, *i);
    else out.emplace(key, std::get<float>(*value));
  }
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ordered_json EnemiesToJson(const game::EnemyManager& em) {
  ordered_json list = ordered_json::array();
  for (const auto& e : game::DescribeEnemies(em)) list.push_back(ordered_json::parse(e));
  return list;
}

// The level scene's state; the managers are only looked up when they exist, so a dump taken in the
// boot scene does not create them.
void AddLevelState(Engine& engine, ordered_json& out) {
  using namespace game;
  if (auto* gm = engine.FindObjectOfType<GameManager>()) out["gameState"] = GameManager::StatusName(gm->gameStatus);
  if (engine.FindObjectOfType<LevelManager>()) out["level"] = LevelManager::Instance(engine)->Level();
  if (engine.FindObjectOfType<EconomyManager>()) out["coins"] = EconomyManager::Instance(engine)->Coin();
  if (auto* ui = engine.FindObjectOfType<UIManager>()) {
    out["wallHealth"] = ui->WallHealth();
    // The wall's full health: the health bar's full value once play has shown it (the level's
    // starting health, upgrade included); before that, the health itself.
    const Slider* bar = ui->currentHealthSlider.Get();
    out["wallMaxHealth"] = bar && bar->gameObject().activeSelf() ? bar->maxValue() : ui->WallHealth();
    // The dial's own flag, read through the HUD hub: the dial is hidden in the menu.
    const Transform* dial = ui->chronometer.Get();
    if (const Chronometer* c = dial ? dial->gameObject().GetComponent<Chronometer>() : nullptr) out["fastTime"] = c->isFast();
  }
  if (auto* em = engine.FindObjectOfType<EnemyManager>()) {
    out["wave"] = em->waveCount;
    out["kills"] = em->enemyCount;
    out["enemies"] = EnemiesToJson(*em);
  }
}

}  // namespace

std::string DumpState(Engine& engine) {
  ordered_json out = ordered_json::object();
  const int scene = engine.activeSceneIndex();
  out["scene"] = scene >= 0 ? engine.sceneName(scene) : "";
  out["frame"] = engine.clock().frameCount();
  out["timeScale"] = engine.clock().timeScale();
  AddLevelState(engine, out);
  // The store goes last, spliced in as text (see StoreToJsonText).
  std::string text = out.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  text.pop_back();
  text += ",\"store\":" + StoreToJsonText(engine.store()) + "}";
  return text;
}

}  // namespace hs::sim
