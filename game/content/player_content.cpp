#include "game/content/player_content.h"

namespace hs::game {

std::optional<std::string> LoadPlayerContent(const std::filesystem::path& /*dir*/, const std::string& /*label*/,
                                           GameContent& content) {
  content.player = std::make_shared<const PlayerContent>();
  return std::nullopt;
}

}  // namespace hs::game
