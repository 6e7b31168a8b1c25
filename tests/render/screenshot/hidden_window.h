// hidden_window.h: what the GL tests of this folder share: a hidden window whose GL ES 3.0 context
// is made current, and the HUD font as the build baked it.
//
// Needs GLFW and a display (with_display.sh gives one); HS_BAKED_FONT is set by the build.
#pragma once

#include <GLFW/glfw3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace hs::test {

// Starts GLFW and opens a hidden 64 x 64 window with a current GL ES 3.0 context, or null (GLFW
// says why on stderr: no display, no GL ES). The caller destroys it and ends GLFW.
inline GLFWwindow* OpenHiddenWindow(const char* title) {
  glfwSetErrorCallback([](int code, const char* what) { std::fprintf(stderr, "GLFW error %d: %s\n", code, what); });
  if (!glfwInit()) return nullptr;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(64, 64, title, nullptr, nullptr);
  if (window) glfwMakeContextCurrent(window);
  return window;
}

inline std::vector<unsigned char> BakedFont() {
  std::ifstream in(HS_BAKED_FONT, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace hs::test
