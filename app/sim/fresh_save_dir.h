// fresh_save_dir.h: the save folder of a run that is given none.
//
// Scripted and headless runs start from a fresh save so that the same script always plays the same
// game. Without --save-dir they get a new folder in the temporary directory, removed with everything
// in it when the run ends (whichever way it returns), so runs leave nothing behind there. A run given
// a folder makes none of these: the folder it was given is the player's and is kept.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace hs::sim {

class FreshSaveDir {
 public:
  // `prefix` names the folder in the temporary directory: <prefix>-XXXXXX.
  explicit FreshSaveDir(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  FreshSaveDir(const FreshSaveDir&) = delete;
  FreshSaveDir& operator=(const FreshSaveDir&) = delete;
  ~FreshSaveDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Empty when the folder could not be made.
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

}  // namespace hs::sim
