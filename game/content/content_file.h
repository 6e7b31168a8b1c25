// content_file.h: reads a content file whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hs::game {

// The whole file as text; nothing when it is missing or cannot be read.
[[nodiscard]] std::optional<std::string> ReadContentFile(const std::filesystem::path& path);

}  // namespace hs::game
