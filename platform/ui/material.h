// material.h: a material the renderer draws with: a shader name plus named float properties.
//
// Images (and mesh renderers) hold materials through std::shared_ptr: several of them may share one
// material, so that one write recolours them all, or each may hold its own copy (Clone) so that they
// change independently, as the greyscale look of one button must not touch its neighbours. The
// properties keep the order in which they were first set, so the renderer uploads them in a stable
// order. A property never set reads as the fallback the caller gives.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hs {

class Material {
 public:
  struct FloatProperty {
    std::string name;
    float value;
  };

  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  [[nodiscard]] const std::string& shader() const noexcept { return shader_; }

  // Sets the property, adding it when the material does not have it yet.
  void SetFloat(std::string_view property, float value);
  [[nodiscard]] float GetFloat(std::string_view property, float fallback = 0) const noexcept;
  [[nodiscard]] bool HasFloat(std::string_view property) const noexcept;
  [[nodiscard]] const std::vector<FloatProperty>& floats() const noexcept { return floats_; }

  // A new material with the same shader and property values, owned by the caller alone.
  [[nodiscard]] std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  [[nodiscard]] const FloatProperty* Find(std::string_view property) const noexcept;

  std::string shader_;
  std::vector<FloatProperty> floats_;
};

using MaterialRef = std::shared_ptr<Material>;

// The greyscale look's two properties, spelt once for the content that sets their start values,
// the HUD code that switches them and the renderer that draws them: how far an image is blended
// to grey (0 not at all, 1 fully) and the factor its colour is brightened by.
inline constexpr const char* kEffectAmount = "_EffectAmount";
inline constexpr const char* kBrightnessAmount = "_BrightnessAmount";

}  // namespace hs
