// routine.h: timed routines, the engine's resumable procedures.
//
// A routine is a step function that the engine calls again and again; each call does one step and
// says how long to wait before the next one: one frame, some seconds of scaled game time, some
// seconds of real time, or done. State that lives across steps is captured by the function (a
// lambda with `mutable` members, or a small struct with operator()). This is the explicit form of a
// coroutine: the browser build's standard library has no <coroutine>.
//
//   StartRoutine([count = 0]() mutable {
//     ++count;
//     return count < 3 ? Wait::Seconds(1) : Wait::Done();
//   });
//
// Waits end when the accumulated frame time reaches the requested seconds within kTimeEpsilon, so
// sixty frames of 1/60 s end a one-second wait on the sixtieth frame, every time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/handle.h"

namespace hs {

inline constexpr double kTimeEpsilon = 1e-5;

struct Wait {
  enum class Kind : uint8_t { NextFrame, Scaled, Real, Done };
  Kind kind = Kind::NextFrame;
  double seconds = 0;

  static constexpr Wait NextFrame() noexcept { return {Kind::NextFrame, 0}; }
  // Seconds of scaled game time: longer in real time while slowed, endless while paused.
  static constexpr Wait Seconds(double s) noexcept { return {Kind::Scaled, s}; }
  // Seconds of real time, unaffected by the time scale.
  static constexpr Wait RealSeconds(double s) noexcept { return {Kind::Real, s}; }
  static constexpr Wait Done() noexcept { return {Kind::Done, 0}; }
};

using RoutineStep = std::function<Wait()>;

struct RoutineId {
  uint32_t index = 0;
  uint32_t generation = 0;
  [[nodiscard]] constexpr bool IsNull() const noexcept { return generation == 0; }
  constexpr bool operator==(const RoutineId&) const = default;
};

class Component;

// The engine's list of running routines. Routines started during a pass join after it; stopped ones
// are marked and swept after it.
class RoutineScheduler {
 public:
  RoutineId Start(Component& owner, RoutineStep step);
  void Stop(RoutineId id) noexcept;
  // Ends every routine of the component, or of every component of the object.
  void StopOwnedBy(const Component& owner) noexcept;
  void StopOwnedBy(ObjectId object) noexcept;
  void StopAll() noexcept;
  // Marks the start of frame `frame`: waits begun during it count from the next frame on.
  void BeginFrame(int64_t frame) noexcept { frame_ = frame; }
  // Resumes every routine whose wait is over. `scaledDt` and `realDt` are this frame's times.
  void Step(double scaledDt, double realDt);
  [[nodiscard]] bool IsRunning(RoutineId id) const noexcept;
  [[nodiscard]] size_t RunningCount() const noexcept;

 private:
  struct Entry {
    RoutineStep step;
    Component* owner = nullptr;
    ObjectId object;
    uint32_t generation = 0;
    Wait wait;
    double waited = 0;
    int64_t waitFrame = 0;  // the frame the current wait began in; it counts from the next one
    bool live = false;
  };
  void Store(Entry e);
  void Sweep();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;  // started during a pass; joins after it
  int64_t frame_ = 0;
  uint32_t nextGeneration_ = 1;
  int passDepth_ = 0;
  bool needsSweep_ = false;
};

}  // namespace hs
