#include "app/sim/state_dump.h"

#include <nlohmann/json.hpp>

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_manager.h"
#include "game/hud/tap_tap_manager.h"
#include "game/hud/ui_manager.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/describe.h"

namespace hs::sim {

namespace {

using nlohmann::ordered_json;

ordered_json StoreToJson(const KeyValueStore& store) {
  ordered_json out = ordered_json::object();
  for (const std::string& key : store.Keys()) {
    const auto value = store.Get(key);
    if (!value) continue;
    if (const int* i = std::get_if<int>(&*value)) out[key] = *i;
    else out[key] = std::get<float>(*value);
  }
  return out;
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
  if (engine.FindObjectOfType<LevelManager>()) out["level"] = LevelManager::Instance()->Level();
  if (engine.FindObjectOfType<EconomyManager>()) out["coins"] = EconomyManager::Instance()->Coin();
  if (auto* ui = engine.FindObjectOfType<UIManager>()) {
    out["wallHealth"] = ui->WallHealth();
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
  out["store"] = StoreToJson(engine.store());
  return out.dump();
}

}  // namespace hs::sim
