// visual_registry.cpp: the registry system of the mesh parts, and the parts joining it.
#include "platform/visual/visual_registry.h"

#include <memory>

#include "platform/visual/mesh_renderer.h"

namespace hs {

VisualRegistry& VisualRegistry::Of(Engine& engine) {
  if (auto* registry = engine.GetSystem<VisualRegistry>()) return *registry;
  return engine.AddSystem(SystemPhase::Late, std::make_unique<VisualRegistry>());
}

VisualRegistry* VisualRegistry::Find(const Engine& engine) noexcept { return engine.GetSystem<VisualRegistry>(); }

void MeshRenderer::OnEnable() { VisualRegistry::Of(engine()).meshes.Join(*this, registrySlot_); }

void MeshRenderer::OnDisable() {
  if (VisualRegistry* registry = VisualRegistry::Find(engine())) registry->meshes.Leave(*this, registrySlot_);
}

}  // namespace hs
