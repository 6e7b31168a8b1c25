// effect_registry.h: the lists of live effects that a renderer draws each frame.
//
// Particle systems, floating numbers, cut-out masks and HUD particle emitters join their list when
// they are enabled on an active object and leave it when they are disabled, deactivated or
// destroyed, so a renderer walks exactly what is shown, in the order it was enabled, without
// searching the engine's component table. The registry is an engine system (Late phase) added the
// first time an effect asks for it; its step only closes the holes that leaving made.
//
// Needs platform/core (engine, component lists) and the effect components' declarations.
#pragma once

#include "platform/core/component_list.h"
#include "platform/core/engine.h"

namespace hs {

class ParticleSystem;
class FloatingNumber;
class CutoutMask;
class UIParticleEmitter;

class EffectRegistry final : public System {
 public:
  // The engine's registry, added the first time it is asked for.
  [[nodiscard]] static EffectRegistry& Of(Engine& engine);
  // The engine's registry, or null when no effect has been enabled yet (and while the engine is
  // being torn down after its systems).
  [[nodiscard]] static EffectRegistry* Find(const Engine& engine) noexcept;

  void Step(Engine& engine) override;

  ComponentList<ParticleSystem> particleSystems;
  ComponentList<FloatingNumber> floatingNumbers;
  ComponentList<CutoutMask> masks;
  ComponentList<UIParticleEmitter> uiEmitters;
};

}  // namespace hs
