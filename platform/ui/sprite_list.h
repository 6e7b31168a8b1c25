// sprite_list.h: the names of the sprites that images show, each with a small integer id.
//
// Content registers every sprite name once (the renderer maps the same ids to texture regions);
// images then store only the id. An id that was never handed out, kNoSprite included, is valid to
// store and to ask about: it has the empty name, and the renderer draws the image as a plain
// coloured rectangle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hs {

inline constexpr int kNoSprite = -1;

class SpriteList {
 public:
  // The id of `name`, registering it first when it is new.
  int Add(std::string_view name);
  // The id of `name`, or kNoSprite when it was never registered.
  [[nodiscard]] int Find(std::string_view name) const noexcept;
  // The name of `id`; empty for any id that was not handed out.
  [[nodiscard]] std::string_view Name(int id) const noexcept;
  [[nodiscard]] bool Contains(int id) const noexcept {
    return id >= 0 && static_cast<size_t>(id) < names_.size();
  }
  [[nodiscard]] size_t size() const noexcept { return names_.size(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace hs
