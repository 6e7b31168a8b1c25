#include "app/common/stop_signal.h"

#include <signal.h>

#include <csignal>

namespace hs::frontend {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal) { gStopSignal = signal; }

void Catch(int signal) noexcept {
  struct sigaction old {};
  if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way go on after the handler: a signal must not turn into a write error.
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopHandlers() noexcept {
  Catch(SIGINT);
  Catch(SIGTERM);
}

bool StopRequested() noexcept { return gStopSignal != 0; }

int StopSignal() noexcept { return gStopSignal; }

const char* StopSignalName(int signal) noexcept {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

int EndByStopSignal(int status) noexcept {
  const int signal = gStopSignal;
  if (signal == 0) return status;
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  return 128 + signal;
}

}  // namespace hs::frontend
