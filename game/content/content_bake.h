// content_bake.h: writes content, loaded and checked, in the baked form of baked_content.h.
//
// Only the native build has it: the build's content tool (tools/content_bake) bakes the content
// folder for the browser, and the tests bake content to read it back.
#pragma once

#include <string>

#include "game/content/content.h"

namespace hs::game {

// The whole file: header and content. The same content always gives the same bytes.
[[nodiscard]] std::string BakeContent(const GameContent& content);

}  // namespace hs::game
