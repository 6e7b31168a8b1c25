/*
 * Joins string views into one string in two passes, summing sizes first to limit reallocation.
 */
#include "game/content/message.h"

namespace hs::game {

std::string Message(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view p : pieces) size += p.size();
  std::string out;
  out.reserve(size);
  for (std::string_view p : pieces) out += p;
  return out;
}

}  // namespace hs::game
