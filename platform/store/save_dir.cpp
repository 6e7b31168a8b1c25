// save_dir.cpp: the save directory's precedence rules.
#include "platform/store/save_dir.h"

#include <cstdlib>

namespace hs {
namespace {

[[nodiscard]] std::optional<std::string> NonEmpty(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ProcessEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  // Copied out because a later setenv or putenv may change the storage getenv points to.
  return std::string(value);
}

std::filesystem::path ResolveSaveDir(std::optional<std::string> cliDir, const EnvLookup& env) {
  namespace fs = std::filesystem;
  // This directory and the next one are used exactly as given; only the shared XDG and HOME
  // locations get a hoopsiege subfolder.
  if (auto dir = NonEmpty(std::move(cliDir))) return fs::path(*dir);
  if (auto dir = NonEmpty(env("HOOPSIEGE_SAVE_DIR"))) return fs::path(*dir);
  // With XDG_DATA_HOME=data and HOME=/home/p, the relative path fails this test and the result is
  // /home/p/.local/share/hoopsiege.
  if (auto xdg = NonEmpty(env("XDG_DATA_HOME")); xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / "hoopsiege";
  }
  if (auto home = NonEmpty(env("HOME"))) return fs::path(*home) / ".local" / "share" / "hoopsiege";
  return {};
}

}  // namespace hs
