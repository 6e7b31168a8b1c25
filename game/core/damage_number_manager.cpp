/*
 * Spawns a popup that starts at the target's position, and reports its style and value when
 * tracing is enabled.
 */
#include "game/core/damage_number_manager.h"

namespace hs::game {

void DamageNumberManager::Spawn(const PopupStyle& style, float value, Transform& target) {
  spawner_.Spawn(engine(), style, target.position(), value, &target);
  Trace& trace = engine().trace();
  if (trace.enabled()) trace.Emit("popup", {{"style", style.name}, {"value", value}});
}

}  // namespace hs::game
