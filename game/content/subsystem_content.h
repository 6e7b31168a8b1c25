// subsystem_content.h: the content of the enemies, the player's side and the field, each loaded and
// checked by its own subsystem's loader (enemy_content.h, player_content.h, field_content.h).
//
// Each loader reads its files from the content folder and gives its data or one message naming
// the file, the field and the rule. LoadContent calls them after the shared files, so each can
// check its data against the levels (every level name has its waves, its roster, ...).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace hs::game {

struct GameContent;
struct EnemyContent;
struct PlayerContent;
struct FieldContent;

// Each gives an error message, or nothing and fills its part of `content`.
[[nodiscard]] std::optional<std::string> LoadEnemyContent(const std::filesystem::path& dir, const std::string& label,
                                                          GameContent& content);
[[nodiscard]] std::optional<std::string> LoadPlayerContent(const std::filesystem::path& dir, const std::string& label,
                                                           GameContent& content);
[[nodiscard]] std::optional<std::string> LoadFieldContent(const std::filesystem::path& dir, const std::string& label,
                                                          GameContent& content);

}  // namespace hs::game
