// visual_registry.h: the list of mesh parts that a renderer draws each frame.
//
// Every MeshRenderer joins the list when it is enabled on an active object and leaves it when it is
// disabled, deactivated or destroyed, so a renderer walks exactly the parts on show, in the order
// they were enabled, without searching the engine's component table. The registry is an engine
// system (Late phase) added the first time a part asks for it; its step only closes the holes that
// leaving made.
//
// Needs platform/core (engine, component lists).
#pragma once

#include "platform/core/component_list.h"
#include "platform/core/engine.h"

namespace hs {

class MeshRenderer;

class VisualRegistry final : public System {
 public:
  // The engine's registry, added the first time it is asked for.
  [[nodiscard]] static VisualRegistry& Of(Engine& engine);
  // The engine's registry, or null when no part has been enabled yet (and while the engine is
  // being torn down after its systems).
  [[nodiscard]] static VisualRegistry* Find(const Engine& engine) noexcept;

  void Step(Engine& /*engine*/) override { meshes.Compact(); }

  ComponentList<MeshRenderer> meshes;
};

}  // namespace hs
