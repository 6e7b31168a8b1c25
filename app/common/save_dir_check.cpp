#include "app/common/save_dir_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace hs::frontend {

namespace fs = std::filesystem;

std::string CheckSaveDir(const fs::path& dir, SaveDirUse use) {
  const bool writes = use == SaveDirUse::ReadWrite;
  auto refuse = [&](const std::string& why) {
    return "--save-dir: cannot use '" + dir.string() + "' as the save folder (" + why + ")";
  };
  if (dir.empty()) return "--save-dir: the folder name is empty";
  std::error_code ec;
  fs::file_status status = fs::status(dir, ec);
  if (fs::exists(status) && !fs::is_directory(status)) return refuse("it is not a folder");
  if (writes && !fs::exists(status)) {
    fs::create_directories(dir, ec);
    if (!ec) status = fs::status(dir, ec);
  }
  if (ec) return refuse(ec.message());
  if (!fs::is_directory(status)) return refuse("it is not a folder");
  // access() asks with the real user's rights, which is what this program runs with, and says so
  // of a read-only file system too.
  if (::access(dir.c_str(), writes ? (W_OK | X_OK) : (R_OK | X_OK)) != 0) return refuse(std::strerror(errno));
  return "";
}

}  // namespace hs::frontend
