// effect_registry.cpp: the registry system of the effect components.
#include "platform/effects/effect_registry.h"

#include <memory>

#include "platform/effects/cutout_mask.h"
#include "platform/effects/floating_number.h"
#include "platform/effects/particle_system.h"
#include "platform/effects/ui_particle_emitter.h"

namespace hs {

EffectRegistry& EffectRegistry::Of(Engine& engine) {
  if (auto* registry = engine.GetSystem<EffectRegistry>()) return *registry;
  return engine.AddSystem(SystemPhase::Late, std::make_unique<EffectRegistry>());
}

EffectRegistry* EffectRegistry::Find(const Engine& engine) noexcept { return engine.GetSystem<EffectRegistry>(); }

void EffectRegistry::Step(Engine& /*engine*/) {
  particleSystems.Compact();
  floatingNumbers.Compact();
  masks.Compact();
  uiEmitters.Compact();
}

}  // namespace hs
