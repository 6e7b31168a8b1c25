#include "game/content/field_content.h"

namespace hs::game {

std::optional<std::string> LoadFieldContent(const std::filesystem::path& /*dir*/, const std::string& /*label*/,
                                           GameContent& content) {
  content.field = std::make_shared<const FieldContent>();
  return std::nullopt;
}

}  // namespace hs::game
