// material.cpp: named float properties, looked up by a linear scan (materials hold a handful).
#include "platform/ui/material.h"

namespace hs {

const Material::FloatProperty* Material::Find(std::string_view property) const noexcept {
  for (const FloatProperty& p : floats_)
    if (p.name == property) return &p;
  return nullptr;
}

void Material::SetFloat(std::string_view property, float value) {
  for (FloatProperty& p : floats_)
    if (p.name == property) {
      p.value = value;
      return;
    }
  floats_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property, float fallback) const noexcept {
  const FloatProperty* p = Find(property);
  return p ? p->value : fallback;
}

bool Material::HasFloat(std::string_view property) const noexcept { return Find(property) != nullptr; }

}  // namespace hs
