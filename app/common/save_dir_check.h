// save_dir_check.h: a save folder named on the command line (--save-dir), checked before use.
//
// The save store copes with any folder: one it cannot write makes the game play on without saving
// (kv_store.h), which is right for the player's usual folder, found from the environment. A folder
// the player names on the command line is theirs to get right, and a run on one that cannot be used
// would throw away what they asked for in silence: it is bad input, refused before anything runs.
//   ReadWrite (the game and the headless run): the folder is made when missing; it must then be a
//             folder the program may write into.
//   ReadOnly  (autoplay, which plays from copies): it must be a folder the program may read.
// A held lock, a damaged save or a disk that fills up later are not checked here: the store tells
// each of them as the game runs.
#pragma once

#include <filesystem>
#include <string>

namespace hs::frontend {

enum class SaveDirUse { ReadWrite, ReadOnly };

// "" when the folder can be used, else one line: "--save-dir: cannot use '/proc/x' ... (why)".
[[nodiscard]] std::string CheckSaveDir(const std::filesystem::path& dir, SaveDirUse use);

}  // namespace hs::frontend
