// hs_icon_tool: draws the game's icon (app/common/icon_art.h) into PNG files at build time.
//
//   hs_icon_tool [--scale S | --maskable] SIZE FILE [SIZE FILE ...]
//
// Each FILE gets the icon at SIZE x SIZE pixels (8 to 1024); --scale shrinks the picture about its
// centre, --maskable by kMaskableScale (icon_art.h), into a maskable icon's safe circle. Exit
// status 0, 1 when a file cannot be written, 2 for bad arguments. The PNG is unfiltered rows
// deflated by zlib at its best: the icons' flat colours pack about half as small as
// stb_image_write packs them (the web app's icons are a download).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/icon_art.h"

namespace {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void Chunk(std::vector<unsigned char>& out, std::string_view type, const std::vector<unsigned char>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// An 8-bit RGBA PNG of `rgba` (rows from the top); empty when zlib fails.
std::vector<unsigned char> EncodePng(int size, const std::vector<uint8_t>& rgba) {
  std::vector<unsigned char> rows;
  const size_t stride = static_cast<size_t>(size) * 4;
  for (int y = 0; y < size; ++y) {
    rows.push_back(0);  // filter: none
    rows.insert(rows.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
  packed.resize(packedSize);
  std::vector<unsigned char> header;
  PutU32(header, static_cast<uint32_t>(size));
  PutU32(header, static_cast<uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  std::vector<unsigned char> png = {137, 80, 78, 71, 13, 10, 26, 10};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

bool WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && wrote;
}

int Usage(const char* why) {
  std::fprintf(stderr, "hs_icon_tool: %s\nusage: hs_icon_tool [--scale S | --maskable] SIZE FILE [SIZE FILE ...]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  double scale = 1.0;
  if (i < argc && std::string(argv[i]) == "--maskable") {
    scale = hs::frontend::kMaskableScale;
    ++i;
  } else if (i + 1 < argc && std::string(argv[i]) == "--scale") {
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
    const int n = static_cast<int>(size);
    const std::vector<unsigned char> png = EncodePng(n, hs::frontend::DrawIcon(n, scale));
    if (png.empty() || !WriteFile(argv[i + 1], png)) {
      std::fprintf(stderr, "hs_icon_tool: cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
