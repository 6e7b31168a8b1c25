// syscall_seam.cpp: the wrapped fsync and rename (see syscall_seam.h).
#include "tests/platform/store/syscall_seam.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);
int __wrap_fsync(int fd);
int __wrap_rename(const char* from, const char* to);
}

namespace hs::test {
namespace {

namespace fs = std::filesystem;

struct SeamState {
  std::mutex mutex;
  bool active = false;
  int failuresLeft = 0;
  int error = 0;
  std::vector<SyscallCall> calls;
};

SeamState& State() {
  static SeamState state;
  return state;
}

std::string OpenOn(int fd) {
  std::error_code ec;
  const fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  return ec ? "<fd " + std::to_string(fd) + ">" : target.string();
}

std::string Resolved(const char* path) {
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? std::string(path) : resolved.string();
}

}  // namespace

SyscallSeam::SyscallSeam() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().active = true;
}

SyscallSeam::~SyscallSeam() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().active = false;
  State().failuresLeft = 0;
  State().calls.clear();
}

void SyscallSeam::FailFileSyncs(int count, int error) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().failuresLeft = count;
  State().error = error;
}

std::vector<SyscallCall> SyscallSeam::Calls() const {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().calls;
}

}  // namespace hs::test

int __wrap_fsync(int fd) {
  using hs::test::SyscallCall;
  hs::test::SeamState& state = hs::test::State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.active) {
      struct stat info {};
      const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
      SyscallCall call{folder ? SyscallCall::Kind::SyncFolder : SyscallCall::Kind::SyncFile, hs::test::OpenOn(fd), "",
                       false};
      call.failed = !folder && state.failuresLeft > 0;
      state.calls.push_back(call);
      if (call.failed) {
        --state.failuresLeft;
        errno = state.error;
        return -1;
      }
    }
  }
  return __real_fsync(fd);
}

int __wrap_rename(const char* from, const char* to) {
  hs::test::SeamState& state = hs::test::State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.active) {
      state.calls.push_back({hs::test::SyscallCall::Kind::Rename, hs::test::Resolved(from), hs::test::Resolved(to),
                             false});
    }
  }
  return __real_rename(from, to);
}
