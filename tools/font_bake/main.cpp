// The build's font tool: `hs_font_tool [--em PIXELS] FONT.ttf OUT.sdf [TEXT...]` bakes the
// characters the game writes (printable ASCII and whatever else the TEXT files, the content and the
// game's sources, hold) from the TrueType font into the game's font format, which the build ships
// instead. --em is the bake size in pixels per em (the desktop's when not given).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/font_bake/font_bake.h"

namespace {

// The --em value, or NaN when it is not a number (BakeTrueType then names the range).
float EmPixelsFrom(const char* text) {
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  return end != text && *end == '\0' ? v : std::nanf("");
}

}  // namespace

int main(int argc, char** argv) {
  float emPixels = hs::render::kGlyphBakePixels;
  if (argc >= 3 && std::string(argv[1]) == "--em") {
    emPixels = EmPixelsFrom(argv[2]);
    if (std::isnan(emPixels)) {
      std::fprintf(stderr, "hs_font_tool: --em wants a number of pixels, not '%s'\n", argv[2]);
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: hs_font_tool [--em PIXELS] FONT.ttf OUT.sdf [TEXT...]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> texts;
  for (int a = 3; a < argc; ++a) {
    std::ifstream t(argv[a], std::ios::binary);
    if (!t) {
      std::fprintf(stderr, "hs_font_tool: cannot read %s\n", argv[a]);
      return 1;
    }
    texts.emplace_back(std::istreambuf_iterator<char>(t), std::istreambuf_iterator<char>());
  }
  std::string error;
  const auto font = hs::render::BakeTrueType(ttf, hs::render::CharacterSetFor(texts), error, emPixels);
  if (!font) {
    std::fprintf(stderr, "hs_font_tool: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = hs::render::SerializeBakedFont(*font);
  const std::string temp = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "hs_font_tool: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  // Renamed into place, so that a build stopped half-way never leaves a torn font behind.
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "hs_font_tool: cannot rename %s to %s\n", temp.c_str(), argv[2]);
    return 1;
  }
  std::printf("hs_font_tool: %zu glyphs at %g pixels per em, %zu kerning pairs, %zu bytes\n", font->glyphs.size(),
              static_cast<double>(emPixels), font->kerning.size(), bytes.size());
  return 0;
}
