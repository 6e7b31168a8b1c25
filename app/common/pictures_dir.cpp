// pictures_dir.cpp: the user's pictures folder, as xdg-user-dirs records it.
#include "app/common/pictures_dir.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace hs::frontend {
namespace fs = std::filesystem;

namespace {

[[nodiscard]] std::optional<std::string> NonEmpty(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

[[nodiscard]] std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "/home/u/" and "/home/u/./" name the folder "/home/u" does.
[[nodiscard]] fs::path Folder(const fs::path& p) {
  fs::path n = p.lexically_normal();
  return n.has_filename() || n == n.root_path() ? n : n.parent_path();
}

// A usable pictures folder: absolute, not the home folder itself, and there (made when missing).
[[nodiscard]] bool Usable(const fs::path& dir, const fs::path& home) {
  if (!dir.is_absolute()) return false;
  if (!home.empty() && Folder(dir) == Folder(home)) return false;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

}  // namespace

std::optional<fs::path> ParseUserDirs(std::string_view text, std::string_view name, const fs::path& home) {
  const std::string key = "XDG_" + std::string(name) + "_DIR=\"";
  std::optional<fs::path> found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    const size_t quote = line.find('"');
    if (quote == std::string_view::npos) continue;
    line = line.substr(0, quote);
    constexpr std::string_view kHome = "$HOME";
    if (line.substr(0, kHome.size()) == kHome && (line.size() == kHome.size() || line[kHome.size()] == '/')) {
      if (home.empty()) continue;
      std::string_view rest = line.substr(kHome.size());
      while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
      found = rest.empty() ? home : home / rest;
    } else if (!line.empty() && line.front() == '/') {
      found = fs::path(line);
    }
  }
  return found;
}

fs::path PicturesDir(const fs::path& fallback, const EnvLookup& env) {
  const fs::path home = NonEmpty(env("HOME")).value_or("");
  if (auto dir = NonEmpty(env("XDG_PICTURES_DIR"))) {
    return Usable(*dir, home) ? fs::path(*dir) : fallback;
  }
  fs::path config;
  if (auto xdg = NonEmpty(env("XDG_CONFIG_HOME")); xdg && fs::path(*xdg).is_absolute()) config = *xdg;
  else if (!home.empty()) config = home / ".config";
  if (!config.empty()) {
    if (auto dir = ParseUserDirs(ReadText(config / "user-dirs.dirs"), "PICTURES", home)) {
      return Usable(*dir, home) ? *dir : fallback;
    }
  }
  std::error_code ec;
  if (!home.empty() && fs::is_directory(home / "Pictures", ec)) return home / "Pictures";
  return fallback;
}

}  // namespace hs::frontend
