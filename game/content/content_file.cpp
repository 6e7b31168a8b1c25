#include "game/content/content_file.h"

#include <cstdio>

#include "platform/json/bounded_json.h"

namespace hs::game {

std::optional<std::string> ReadContentFile(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[8192];
  size_t n = 0;
  // One byte past the limit is enough for the parse to refuse the file as too large.
  while (text.size() <= kContentJsonLimits.maxBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace hs::game
