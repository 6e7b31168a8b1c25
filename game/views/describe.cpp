#include "game/views/describe.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_manager.h"
#include "platform/core/trace.h"

namespace hs::game {

std::vector<std::string> DescribeEnemies(const EnemyManager& manager) {
  std::vector<std::string> out;
  out.reserve(manager.enemies.size());
  for (const Ref<Enemy>& ref : manager.enemies) {
    const Enemy* e = ref.Get();
    if (!e) continue;
    const Vec3 p = e->transform().position();
    std::string s = "{\"kind\":";
    AppendJsonString(s, e->KindName());
    s += ",\"template\":";
    AppendJsonString(s, e->gameObject().name);
    s += ",\"id\":" + std::to_string(e->spawnId) + ",\"position\":[";
    AppendJsonNumber(s, p.x);
    s += ',';
    AppendJsonNumber(s, p.y);
    s += ',';
    AppendJsonNumber(s, p.z);
    s += "],\"health\":";
    AppendJsonNumber(s, e->health);
    s += '}';
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace hs::game
