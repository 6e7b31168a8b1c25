// icon_art.h: the game's icon, drawn by code: a basketball on the game's night-blue, with the
// brick wall of the lane across its foot. The window sets it at start-up and the build draws the
// desktop's icon files (tools/icon_draw) and the web app's from it, so no image file is kept.
#pragma once

#include <cstdint>
#include <vector>

namespace hs::frontend {

// A maskable icon (a web app's, which a launcher cuts to a circle, a squircle or a rounded square)
// shows for sure only what lies inside the circle of 40 % of its size about its centre. The picture
// reaches 0.651 of the size from the centre at its farthest (the wall's corners): drawn at
// kMaskableScale it ends at 0.39, inside that circle with room for its smoothed edge.
inline constexpr double kMaskableSafeRadius = 0.40;
inline constexpr double kMaskableScale = 0.6;

// size x size RGBA pixels (rows from the top), opaque, 4 x 4 samples a pixel for smooth edges.
// `scale` shrinks the picture about its centre (kMaskableScale for a maskable icon); the
// background fills the whole square at any scale.
[[nodiscard]] std::vector<uint8_t> DrawIcon(int size, double scale = 1.0);

}  // namespace hs::frontend
