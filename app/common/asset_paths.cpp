// asset_paths.cpp: the search order of asset_paths.h.
#include "app/common/asset_paths.h"

#include <system_error>

namespace hs::frontend {
namespace fs = std::filesystem;

namespace {

// The first candidate that passes `has`, else the first non-empty one (the one an error should name).
template <typename Test>
fs::path FirstThatHas(std::initializer_list<fs::path> candidates, Test has) {
  for (const fs::path& p : candidates) {
    std::error_code ec;
    if (!p.empty() && has(p, ec)) return p;
  }
  for (const fs::path& p : candidates) {
    if (!p.empty()) return p;
  }
  return {};
}

}  // namespace

fs::path InstalledDataDir(const fs::path& executable, const fs::path& dataFromBin) {
  if (executable.empty()) return {};
  return (executable.parent_path() / dataFromBin).lexically_normal();
}

AssetPaths FindAssets(const AssetSearch& search) {
  const fs::path data = InstalledDataDir(search.executable, search.dataFromBin);
  const fs::path installedContent = data.empty() ? fs::path() : data / "content";
  const fs::path installedFont = data.empty() ? fs::path() : data / "hud_font.sdf";
  auto isDir = [](const fs::path& p, std::error_code& ec) { return fs::is_directory(p, ec); };
  auto isFile = [](const fs::path& p, std::error_code& ec) { return fs::is_regular_file(p, ec); };
  return {FirstThatHas({installedContent, search.builtContent}, isDir),
          FirstThatHas({installedFont, search.builtFont}, isFile)};
}

fs::path RunningExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

}  // namespace hs::frontend
