// save_dir.h: where the save store lives on this machine.
//
// First match wins: the `--save-dir DIR` value, then $HOOPSIEGE_SAVE_DIR, then
// $XDG_DATA_HOME/hoopsiege, then $HOME/.local/share/hoopsiege. Every value is taken as a plain path:
// no "~" or "$VAR" expansion, nothing is run. Empty values count as unset, and a relative
// $XDG_DATA_HOME is ignored as the XDG base-directory rules require. The browser build passes its
// IDBFS mount point as the command-line value. Needs only the standard library.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hs {

// Reads one environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

[[nodiscard]] std::optional<std::string> ProcessEnv(const char* name);

// Returns an empty path when nothing names a directory (no HOME either); KeyValueStore::Open then
// says so and keeps progress in memory.
[[nodiscard]] std::filesystem::path ResolveSaveDir(std::optional<std::string> cliDir,
                                                   const EnvLookup& env = ProcessEnv);

}  // namespace hs
