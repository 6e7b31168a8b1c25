// pictures_dir.h: the folder the desktop's screenshots (F12) go to.
//
// The user's pictures folder as `xdg-user-dir PICTURES` would name it, first match winning:
// $XDG_PICTURES_DIR, then the XDG_PICTURES_DIR line of ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs,
// then ~/Pictures if that folder exists. A named folder that is missing is made; a pictures folder
// that is the home folder itself means "none" (xdg-user-dirs writes that when the user turned it
// off), and a relative one is ignored. With no pictures folder, or one that cannot be made, the
// pictures go to `fallback` (the game's data folder, where its save lives). Needs only the
// standard library; the environment is read through an EnvLookup, as save_dir.h does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/save_dir.h"

namespace hs::frontend {

// The folder named by the `XDG_<name>_DIR=` line of a user-dirs.dirs file's text: "$HOME/rel" or
// "/absolute", in double quotes, the last such line winning; nullopt when no line names it.
[[nodiscard]] std::optional<std::filesystem::path> ParseUserDirs(std::string_view text, std::string_view name,
                                                                 const std::filesystem::path& home);

// The folder to write screenshots into (made if missing); `fallback` when there is none.
[[nodiscard]] std::filesystem::path PicturesDir(const std::filesystem::path& fallback, const EnvLookup& env = ProcessEnv);

}  // namespace hs::frontend
