// stop_signal.h: SIGINT and SIGTERM end a program the way its own quit does.
//
// InstallStopHandlers makes the two signals set a flag and nothing else (a store of a sig_atomic_t
// is all a handler may safely do). The programs' loops look at StopRequested() once a frame (or
// once a pool round) and leave the loop: the normal end follows, the engine shut down and the save
// store closed, so progress made up to the signal is on disk. Then the process ends by the signal
// itself (EndByStopSignal), so that its parent sees what a shell shows as 130 or 143 and a script
// looping over runs stops as it would for any interrupted program.
//
// A signal that was ignored when the program started (a job started with nohup, or in the
// background of a non-interactive shell, ignores SIGINT) stays ignored. Handlers survive fork, so a
// child process started afterwards stops the same way.
#pragma once

namespace hs::frontend {

void InstallStopHandlers() noexcept;
[[nodiscard]] bool StopRequested() noexcept;
// The signal that asked for the stop, or 0.
[[nodiscard]] int StopSignal() noexcept;
// "SIGINT", "SIGTERM" or "a signal".
[[nodiscard]] const char* StopSignalName(int signal) noexcept;

// When a stop was asked for: restores the signal's default action and raises it, which ends the
// process. Returns only if that did not end it (the signal is blocked), with 128 + the signal for
// the caller to exit with; gives `status` unchanged when no stop was asked for.
[[nodiscard]] int EndByStopSignal(int status) noexcept;

}  // namespace hs::frontend
