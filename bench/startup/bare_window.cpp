// bare_window: the desktop program's start-up peer. A GLFW window with an OpenGL ES 3.0 context,
// as the game opens it (same hints, same size), cleared once and shown; then it closes and prints
// the time from start-up to that first frame, as `hoopsiege --first-frame` does.
//
//   bare_window [WIDTHxHEIGHT]        (default 540x960)
//
// Timed against the game in pairs by bench/startup/first_frame.sh.
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  int width = 540, height = 960;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: bare_window [WIDTHxHEIGHT]\n");
    return 2;
  }
  if (!glfwInit()) {
    std::fprintf(stderr, "bare_window: no display\n");
    return 1;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, 4);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* window = glfwCreateWindow(width, height, "bare", nullptr, nullptr);
  if (!window) {
    glfwWindowHint(GLFW_SAMPLES, 0);
    window = glfwCreateWindow(width, height, "bare", nullptr, nullptr);
  }
  if (!window) {
    std::fprintf(stderr, "bare_window: cannot open a window with OpenGL ES 3.0\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glClearColor(0.1f, 0.12f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glfwSwapBuffers(window);
  std::printf("bare_window: first frame after %.1f ms\n",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
