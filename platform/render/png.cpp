#include "platform/render/png.h"

#ifndef __EMSCRIPTEN__
#include <stb/stb_image_write.h>
#endif

namespace hs::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
#ifdef __EMSCRIPTEN__
  (void)path;
  (void)width;
  (void)height;
  (void)rgba;
  return false;
#else
  if (rgba.size() < static_cast<size_t>(width) * height * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
#endif
}

}  // namespace hs::render
