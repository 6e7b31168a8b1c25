// asset_paths.h: where the native programs find their content folder and the baked HUD font.
//
// Each of the two is looked for on its own, the first place that has it winning:
//   1. the content folder given on the command line (`--content DIR`; the content only; each
//      program reads that flag itself, so FindAssets never sees it);
//   2. the data folder beside the executable, <executable's folder>/../share/hoopsiege (the build's
//      bin/ to share/ step), holding content/ and hud_font.sdf: the layout that `cmake --install`,
//      the tarball and the Debian package make, found wherever the prefix was installed or moved to;
//   3. the paths the build was configured with (the source tree's content/, the build tree's baked
//      font), so that a program that was never installed runs from its build folder. A build with
//      HS_BUILD_TREE_PATHS=OFF (the package's) has none: it finds its files where it was installed
//      or nowhere.
// When no place has a file, the installed place is given back, so that the error names where the
// file was expected. Needs only the standard library; the executable's path comes from
// /proc/self/exe.
#pragma once

#include <filesystem>

namespace hs::frontend {

struct AssetSearch {
  std::filesystem::path executable;    // the running program; empty when unknown
  std::filesystem::path dataFromBin = "../share/hoopsiege";  // the data folder from the program's folder
  std::filesystem::path builtContent;  // the build's content folder; empty when compiled out
  std::filesystem::path builtFont;     // the build's baked font; empty when compiled out
};

struct AssetPaths {
  std::filesystem::path content;  // the default content folder (`--content` overrides it)
  std::filesystem::path font;     // the baked HUD font (tools/font_bake)
};

// <executable's folder>/<dataFromBin>, made lexically normal; empty for an empty executable.
[[nodiscard]] std::filesystem::path InstalledDataDir(const std::filesystem::path& executable,
                                                     const std::filesystem::path& dataFromBin);

// The search above, against the file system as it is now.
[[nodiscard]] AssetPaths FindAssets(const AssetSearch& search);

// The running program's own file, symbolic links resolved (/proc/self/exe); empty when the system
// does not say.
[[nodiscard]] std::filesystem::path RunningExecutable();

}  // namespace hs::frontend
