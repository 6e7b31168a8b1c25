// hs_icon_tool: draws the game's icon (app/common/icon_art.h) into PNG files at build time.
//
//   hs_icon_tool [--scale S] SIZE FILE [SIZE FILE ...]
//
// Each FILE gets the icon at SIZE x SIZE pixels (8 to 1024); --scale shrinks the picture about its
// centre (0.8: a maskable icon's safe circle). Exit status 0, 1 when a file cannot be written, 2 for
// bad arguments.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/common/icon_art.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "hs_icon_tool: %s\nusage: hs_icon_tool [--scale S] SIZE FILE [SIZE FILE ...]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  double scale = 1.0;
  if (i + 1 < argc && std::string(argv[i]) == "--scale") {
    char* end = nullptr;
    scale = std::strtod(argv[i + 1], &end);
    if (*end != '\0' || !(scale > 0.1 && scale <= 1)) return Usage("--scale takes a number in (0.1, 1]");
    i += 2;
  }
  if (i >= argc || (argc - i) % 2 != 0) return Usage("give SIZE FILE pairs");
  for (; i < argc; i += 2) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || size < 8 || size > 1024) return Usage("SIZE is a whole number from 8 to 1024");
    const auto rgba = hs::frontend::DrawIcon(static_cast<int>(size), scale);
    const int n = static_cast<int>(size);
    if (!stbi_write_png(argv[i + 1], n, n, 4, rgba.data(), n * 4)) {
      std::fprintf(stderr, "hs_icon_tool: cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
