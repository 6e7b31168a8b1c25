// frame_rate_meter.h: the frame-rate line a front end can show over the game (the desktop's F3).
//
// Fed every frame's duration and the time its draw took, it gives a line that changes twice a
// second: frames per second, the mean draw time, the last frame's draw calls and the scene's
// render scale. Averaged over half a second, so the line can be read while it changes.
// Plain arithmetic and a format; no clock, no GL.
#pragma once

#include <cstdio>
#include <string>

namespace hs::frontend {

class FrameRateMeter {
 public:
  static constexpr double kWindowSeconds = 0.5;

  // One frame: `dt` seconds from its start to the next frame's, `drawMs` of drawing, and what the
  // renderer said of it.
  void OnFrame(double dt, double drawMs, int drawCalls, float renderScale) {
    seconds_ += dt;
    drawMs_ += drawMs;
    ++frames_;
    if (seconds_ < kWindowSeconds) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.0f fps  %.1f ms draw  %d calls  scale %.2f", frames_ / seconds_,
                  drawMs_ / frames_, drawCalls, static_cast<double>(renderScale));
    text_ = buf;
    seconds_ = 0;
    drawMs_ = 0;
    frames_ = 0;
  }
  // Empty until the first half second has gone.
  [[nodiscard]] const std::string& text() const noexcept { return text_; }

 private:
  double seconds_ = 0, drawMs_ = 0;
  int frames_ = 0;
  std::string text_;
};

}  // namespace hs::frontend
