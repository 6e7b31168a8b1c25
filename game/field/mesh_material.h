// mesh_material.h: the look of a mesh renderer, as one value that can be stored and put back.
//
// A mesh renderer carries its material as plain numbers (colour, glow, metal, roughness). Effects
// that swap a material for a moment, such as a coin's white hit flash, keep the renderer's own look
// in a MeshMaterial and restore it afterwards.
#pragma once

#include "platform/visual/mesh_renderer.h"

namespace hs::game {

struct MeshMaterial {
  Color color;
  float emissive = 0;
  float metallic = 0;
  float roughness = 0.6f;

  [[nodiscard]] static MeshMaterial Of(const MeshRenderer& r) noexcept {
    return {r.color, r.emissive, r.metallic, r.roughness};
  }
  void ApplyTo(MeshRenderer& r) const noexcept {
    r.color = color;
    r.emissive = emissive;
    r.metallic = metallic;
    r.roughness = roughness;
  }
  constexpr bool operator==(const MeshMaterial&) const = default;
};

}  // namespace hs::game
