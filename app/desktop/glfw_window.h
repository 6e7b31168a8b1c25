// glfw_window.h: the desktop's window (GLFW) and what it turns its events into.
//
// Opening: a portrait window with an OpenGL ES 3.0 context, multisampled where the driver allows,
// of the X class of the desktop entry, with the game's icon. Events: the GLFW callbacks translate
// the mouse, the keys, focus and minimising into the session's InputEvents (app/shell/input_event.h),
// in pixels of the game's screen; only the window's own keys stay here: F3 (the frame-rate line),
// F11 (full screen) and F12 (a picture of the window). A new input device of the desktop (a
// gamepad polled with glfwGetGamepadState, keys that move a focus) is translated here too, into
// the same InputEvents.
#pragma once

// The window's GL is OpenGL ES 3 (the renderer's), so GLFW brings in the ES 3 header.
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include "app/shell/game_session.h"

namespace hs::desktop {

// A window of that size in screen units; hidden windows serve as offscreen GL contexts.
[[nodiscard]] GLFWwindow* OpenWindow(int width, int height, bool visible);
// The play window, its context current: `width` x `height`, or 0 x 0 for 85 % of the screen's
// height at 9:16.
[[nodiscard]] GLFWwindow* OpenPlayWindow(int width, int height);
// The game's icon, drawn at the sizes window managers ask for most (after the first frame: some 2 ms).
void SetWindowIcon(GLFWwindow* window);

// What the callbacks share with the frame loop (the window's user pointer).
struct WindowState {
  shell::GameSession* session = nullptr;
  bool fullscreen = false;
  bool showFps = false;
  bool pointerDown = false;
  bool screenshotPending = false;  // F12: the next frame is also written to a PNG
  int windowedX = 100, windowedY = 100, windowedW = 540, windowedH = 960;
};

void ToggleFullscreen(GLFWwindow* window, WindowState& s);
// Points the window's callbacks at `state`: every input goes through the session.
void InstallCallbacks(GLFWwindow* window, WindowState& state);

}  // namespace hs::desktop
