// The build's font tool: `hs_font_tool FONT.ttf OUT.sdf [TEXT...]` bakes the characters the game
// writes (printable ASCII and whatever else the TEXT files, the content and the game's sources,
// hold) from the TrueType font into the game's font format, which the build ships instead.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/font_bake/font_bake.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hs_font_tool FONT.ttf OUT.sdf [TEXT...]\n");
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
  const auto font = hs::render::BakeTrueType(ttf, hs::render::CharacterSetFor(texts), error);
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
  std::printf("hs_font_tool: %zu glyphs, %zu kerning pairs, %zu bytes\n", font->glyphs.size(), font->kerning.size(),
              bytes.size());
  return 0;
}
