// icon_art.h: the game's icon, drawn by code: a basketball on the game's night-blue, with the
// brick wall of the lane across its foot. The window sets it at start-up and the build draws the
// desktop's icon files (tools/icon_draw) and the web app's from it, so no image file is kept.
#pragma once

#include <cstdint>
#include <vector>

namespace hs::frontend {

// size x size RGBA pixels (rows from the top), opaque, 4 x 4 samples a pixel for smooth edges.
// `scale` shrinks the picture about its centre: 0.8 keeps it inside a maskable icon's safe circle.
[[nodiscard]] std::vector<uint8_t> DrawIcon(int size, double scale = 1.0);

}  // namespace hs::frontend
