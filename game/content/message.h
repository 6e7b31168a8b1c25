// message.h: a content check's message from its pieces.
//
// The checks build their messages from many pieces (names, numbers, quoted words); one function
// out of line keeps each call site to a list of views instead of a chain of string additions, which
// matters for the size of the browser build.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace hs::game {

// The pieces one after the other.
[[nodiscard]] std::string Message(std::initializer_list<std::string_view> pieces);

}  // namespace hs::game
