// sprite_names.h: the content check of the sprite names a content file gives.
//
// The HUD draws a sprite as its row of the sprite table says (platform/ui/sprite_looks.h); a name
// with no row would draw as a plain panel, so the check refuses it where it is written, naming the
// file, the field and the name.
#pragma once

#include <string_view>

#include "game/content/message.h"
#include "platform/json/json_reader.h"
#include "platform/ui/sprite_looks.h"

namespace hs::game {

// Records a fault at `at` when `name` has no look, unless a fault was recorded before.
inline void CheckSpriteName(JsonReader& r, std::string_view at, std::string_view name) {
  if (!r.failed() && !FindSpriteLook(name))
    r.Fail(at, Message({"names no sprite (\"", name, "\"; the sprites are listed in platform/ui/sprite_looks.cpp)"}));
}

}  // namespace hs::game
