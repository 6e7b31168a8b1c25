#include "game/content/enemy_content.h"

namespace hs::game {

std::optional<std::string> LoadEnemyContent(const std::filesystem::path& /*dir*/, const std::string& /*label*/,
                                           GameContent& content) {
  content.enemies = std::make_shared<const EnemyContent>();
  return std::nullopt;
}

}  // namespace hs::game
