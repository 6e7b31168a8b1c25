// content_data.cpp: what the game asks of its content while it plays, however the content was read
// (the JSON loaders of the native programs, or the baked file of the browser).
#include "game/content/content.h"
#include "game/content/enemy_content.h"
#include "game/content/field_content.h"
#include "game/content/player_content.h"
#include "game/content/skill_kinds.h"
#include "platform/core/assert.h"

namespace hs::game {

const ParticlePreset& EffectPreset(const GameContent& content, std::string_view name) {
  static const ParticlePreset kDefault{};
  const ParticlePreset* p = content.particles.Find(name);
  HS_ASSERT(p != nullptr, "EffectPreset: a particle effect the content check should have refused");
  return p ? *p : kDefault;
}

const EnemyTemplateDef* EnemyContent::FindTemplate(std::string_view name) const noexcept {
  for (const EnemyTemplateDef& t : templates)
    if (t.name == name) return &t;
  return nullptr;
}

const WaveTableDef* EnemyContent::FindWaves(std::string_view level) const noexcept {
  for (const WaveTableDef& w : waves)
    if (w.level == level) return &w;
  return nullptr;
}

int PlayerContent::RateCardsOf(size_t bar) const {
  int n = 0;
  for (const CardDef& c : cards) n += RateSkillBar(c.skill) == static_cast<int>(bar) ? 1 : 0;
  return n;
}

const RosterDef* PlayerContent::RosterOf(const std::string& levelName) const {
  const auto it = levelRosters.find(levelName);
  return it == levelRosters.end() ? nullptr : &rosters[it->second];
}

uint32_t FieldContent::TouchMask() const noexcept {
  uint32_t mask = 0;
  for (int layer : touchLayers) mask |= 1u << static_cast<unsigned>(layer);
  return mask;
}

}  // namespace hs::game
