// dir_lock.cpp: the save directory's lock file.
#include "platform/store/dir_lock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace hs {

// The source is left with -1, so its destructor does not close the descriptor and drop the lock
// just handed over.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DirectoryLock::Result DirectoryLock::TryLock(const std::filesystem::path& dir, std::string& problem) {
  // Drops any lock this object already holds, so a repeated call does not leak its descriptor.
  Release();
#ifdef __EMSCRIPTEN__
  (void)dir;
  (void)problem;
  return Result::Held;
#else
  const std::filesystem::path file = dir / kFileName;
  // O_CLOEXEC keeps the descriptor out of programs started by exec.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = std::string(std::strerror(errno)) + " while opening " + file.string();
    return Result::Failed;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // start 0, length 0: the whole file
  if (::fcntl(fd, F_SETLK, &lock) != 0) {
    // Saved first, as close may overwrite errno.
    const int error = errno;
    ::close(fd);
    // POSIX allows either code for a lock held by another process.
    if (error == EACCES || error == EAGAIN) return Result::HeldByAnother;
    problem = std::string(std::strerror(error)) + " while locking " + file.string();
    return Result::Failed;
  }
  // The descriptor stays open for as long as the lock is wanted.
  fd_ = fd;
  return Result::Held;
#endif
}

void DirectoryLock::Release() noexcept {
  if (fd_ >= 0) ::close(fd_);  // closing drops the record lock
  // Makes a second call harmless.
  fd_ = -1;
}

}  // namespace hs
