// frame_pacer.h: holds a browser's frame loop to the game's frame rate on fast screens.
//
// A browser calls the page once per screen refresh: 120 or 144 times a second on many phones,
// which would run the game (and the battery) at twice the rate it asks for. The pacer says which of
// those calls make a frame: one whenever the next frame is due, keeping to the rate on average
// (144 Hz gives frames two and three refreshes apart), never faster. A refresh that comes a little
// early still counts, so a 60 Hz screen whose calls jitter by a millisecond loses none. After a
// stall (a hidden tab) it starts afresh instead of rushing to catch up.
#pragma once

namespace hs::shell {

class FramePacer {
 public:
  // `framesPerSecond` <= 0: every call makes a frame.
  explicit FramePacer(int framesPerSecond = 60) noexcept { SetRate(framesPerSecond); }
  void SetRate(int framesPerSecond) noexcept {
    interval_ = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
  }

  // Called with the time of each refresh in seconds; true when it makes a frame.
  [[nodiscard]] bool Due(double now) noexcept {
    if (interval_ <= 0) return true;
    if (!started_) {
      started_ = true;
      next_ = now + interval_;
      return true;
    }
    if (now < next_ - interval_ * kEarly) return false;
    next_ += interval_;
    if (next_ < now) next_ = now + interval_;  // fell behind: start afresh from this frame
    return true;
  }

 private:
  // A refresh this fraction of a frame early still makes the frame.
  static constexpr double kEarly = 0.2;
  double interval_ = 0;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace hs::shell
