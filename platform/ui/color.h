// color.h: the RGBA colour now lives in the core (meshes use it too).
#pragma once

#include "platform/core/color.h"
