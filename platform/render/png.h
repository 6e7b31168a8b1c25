// png.h: writes RGBA pixels (rows from the top down) to a PNG file, for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hs::render {

// False when the file cannot be written (or in the browser build, which has no use for it).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace hs::render
