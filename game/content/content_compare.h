// content_compare.h: whether two loads of content hold the same values.
//
// The content types compare with ==, field by field; the content of the subsystems and the
// animation machines are shared pointers, which == compares by which copy they are. SameContent
// compares those by what they hold, so that content read back from its baked form (baked_content.h)
// equals the content it was baked from exactly when every field came back.
#pragma once

#include "game/content/content.h"

namespace hs::game {

[[nodiscard]] bool SameContent(const GameContent& a, const GameContent& b);

}  // namespace hs::game
