// exit_status.h: the exit statuses of `hoopsiege`, `hoopsiege sim` and `hoopsiege autoplay`: one
// table for the three, printed at the end of each --help (kExitStatusHelp) and kept in
// docs/frontends.md and the manual page.
#pragma once

namespace hs::frontend {

inline constexpr int kExitDone = 0;
// A run or a write failed: an output (standard output too) or the save could not be written whole,
// a replay ended otherwise than recorded, a bot run failed or lost more than allowed, no window.
inline constexpr int kExitFailed = 1;
// Bad input, found before anything ran: an option, the content, a script, the save folder.
inline constexpr int kExitBadInput = 2;
// A replayed recording that holds no outcome (cut short before its quit line): played, not checked.
inline constexpr int kExitUnchecked = 3;
// Stopped by SIGINT or SIGTERM once the save was written: 128 + the signal, as a shell shows a
// program the signal ended (stop_signal.h).

inline constexpr const char* kExitStatusHelp =
    "Exit status (the same for hoopsiege, sim and autoplay):\n"
    "  0        done (a replay ended as recorded)\n"
    "  1        a run or a write failed: an output, standard output or the save could not be\n"
    "           written, a replay ended otherwise than recorded, a bot run failed or lost too often\n"
    "  2        bad input (an option, the content, a script, the save folder): nothing was run\n"
    "  3        a replayed recording had no outcome to check it against (it was cut short)\n"
    "  130 143  stopped by SIGINT (Ctrl-C) or SIGTERM, after the save was written\n";

}  // namespace hs::frontend
