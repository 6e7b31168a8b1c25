// glfw_window.cpp: opening the window, and its events as the session's input.
#include "app/desktop/glfw_window.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/common/icon_art.h"
#include "app/common/screen_fit.h"

namespace hs::desktop {

namespace {

using Kind = shell::InputEvent::Kind;

std::optional<Key> MapKey(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<Key>(static_cast<int>(Key::A) + key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return static_cast<Key>(static_cast<int>(Key::Num0) + key - GLFW_KEY_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return static_cast<Key>(static_cast<int>(Key::F1) + key - GLFW_KEY_F1);
  switch (key) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_TAB: return Key::Tab;
    default: return std::nullopt;
  }
}

WindowState& StateOf(GLFWwindow* w) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

// A cursor position (window coordinates) as a pixel of the game's screen: the framebuffer's pixels
// may be more than the window's units (a high-DPI screen).
Vec2 ToScreen(GLFWwindow* window, const WindowState& s, double x, double y) {
  int ww = 1, wh = 1, fw = 1, fh = 1;
  glfwGetWindowSize(window, &ww, &wh);
  glfwGetFramebufferSize(window, &fw, &fh);
  const double sx = static_cast<double>(fw) / std::max(ww, 1), sy = static_cast<double>(fh) / std::max(wh, 1);
  return s.session->ToGame(x * sx, y * sy);
}

void OnCursor(GLFWwindow* w, double x, double y) {
  WindowState& s = StateOf(w);
  s.session->Handle(shell::InputEvent::Pointer(Kind::PointerMove, ToScreen(w, s, x, y)));
}

void OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  WindowState& s = StateOf(w);
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  const Vec2 p = ToScreen(w, s, x, y);
  if (action == GLFW_PRESS) {
    s.session->Handle(shell::InputEvent::Pointer(Kind::PointerDown, p));
    s.pointerDown = true;
  } else if (action == GLFW_RELEASE && s.pointerDown) {
    s.session->Handle(shell::InputEvent::Pointer(Kind::PointerUp, p));
    s.pointerDown = false;
  }
}

void OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  WindowState& s = StateOf(w);
  if (action == GLFW_REPEAT) return;
  const bool down = action == GLFW_PRESS;
  // The window's own keys.
  if (key == GLFW_KEY_F11 || key == GLFW_KEY_F3 || key == GLFW_KEY_F12) {
    if (down && key == GLFW_KEY_F11) ToggleFullscreen(w, s);
    if (down && key == GLFW_KEY_F3) s.showFps = !s.showFps;
    if (down && key == GLFW_KEY_F12) s.screenshotPending = true;
    return;
  }
  // Escape and P open and close the pause overlay, M mutes; the game has the rest.
  if (const auto k = MapKey(key)) s.session->Handle(shell::InputEvent::KeyEvent(*k, down));
}

void OnFocus(GLFWwindow* w, int focused) {
  WindowState& s = StateOf(w);
  if (focused == GLFW_TRUE) return;
  s.session->Handle(shell::InputEvent::Focus());  // in play: pauses, and lifts a finger left down
  if (s.session->shell().paused()) s.pointerDown = false;
}

void OnIconify(GLFWwindow* w, int iconified) {
  if (iconified == GLFW_TRUE) StateOf(w).session->Handle(shell::InputEvent::Focus());
}

}  // namespace

GLFWwindow* OpenWindow(int width, int height, bool visible) {
  glfwDefaultWindowHints();
  // The X window's class is the desktop entry's StartupWMClass, so that a dock matches the two.
  glfwWindowHintString(GLFW_X11_CLASS_NAME, "hoopsiege");
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "hoopsiege");
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);         // high-DPI screens get a larger window
  glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);  // and a framebuffer at full resolution
  glfwWindowHint(GLFW_SAMPLES, visible ? 4 : 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* w = glfwCreateWindow(width, height, "Hoop Siege", nullptr, nullptr);
  if (!w && visible) {
    // Some drivers refuse multisampling; try once without.
    glfwWindowHint(GLFW_SAMPLES, 0);
    w = glfwCreateWindow(width, height, "Hoop Siege", nullptr, nullptr);
  }
  return w;
}

GLFWwindow* OpenPlayWindow(int width, int height) {
  if (!width || !height) {
    // 85 % of the screen's height, in screen units (the content scale is applied by GLFW).
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    float scaleY = 1;
    if (monitor) glfwGetMonitorContentScale(monitor, nullptr, &scaleY);
    height = mode ? static_cast<int>(static_cast<float>(mode->height) * 0.85f / std::max(scaleY, 1.0f)) : 960;
    width = static_cast<int>(static_cast<float>(height) * frontend::kGameAspect);
  }
  GLFWwindow* window = OpenWindow(width, height, true);
  if (!window) return nullptr;
  glfwSetWindowAspectRatio(window, GLFW_DONT_CARE, GLFW_DONT_CARE);
  glfwMakeContextCurrent(window);
  return window;
}

// Wayland has no such call: GLFW reports an error there, kept off the terminal since nothing is
// wrong (the compositor shows the desktop file's icon instead).
void SetWindowIcon(GLFWwindow* window) {
  constexpr int kSizes[] = {16, 32, 48, 64};
  std::vector<std::vector<uint8_t>> pixels;
  std::vector<GLFWimage> images;
  for (int size : kSizes) pixels.push_back(frontend::DrawIcon(size));
  for (size_t i = 0; i < pixels.size(); ++i) images.push_back({kSizes[i], kSizes[i], pixels[i].data()});
  const GLFWerrorfun report = glfwSetErrorCallback(nullptr);
  glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
  glfwSetErrorCallback(report);
}

void ToggleFullscreen(GLFWwindow* window, WindowState& s) {
  if (!s.fullscreen) {
    glfwGetWindowPos(window, &s.windowedX, &s.windowedY);
    glfwGetWindowSize(window, &s.windowedW, &s.windowedH);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(window, nullptr, s.windowedX, s.windowedY, s.windowedW, s.windowedH, GLFW_DONT_CARE);
  }
  s.fullscreen = !s.fullscreen;
}

void InstallCallbacks(GLFWwindow* window, WindowState& state) {
  glfwSetWindowUserPointer(window, &state);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetKeyCallback(window, OnKey);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetWindowIconifyCallback(window, OnIconify);
}

}  // namespace hs::desktop
