// sprite_list.cpp: sprite names and their ids.
#include "platform/ui/sprite_list.h"

namespace hs {

int SpriteList::Add(std::string_view name) {
  if (const int id = Find(name); id != kNoSprite) return id;
  names_.emplace_back(name);
  return static_cast<int>(names_.size()) - 1;
}

int SpriteList::Find(std::string_view name) const noexcept {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return kNoSprite;
}

std::string_view SpriteList::Name(int id) const noexcept {
  return Contains(id) ? std::string_view(names_[static_cast<size_t>(id)]) : std::string_view{};
}

}  // namespace hs
