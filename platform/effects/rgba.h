// rgba.h: the colour of effects is the engine's colour (platform/core/color.h): particles, popups
// and the cut-out's dim cover carry it, and the renderer reads it as is.
#pragma once

#include "platform/core/color.h"

namespace hs {

using Rgba = Color;

}  // namespace hs
