// dir_lock.cpp: the save directory's lock file.
#include "platform/store/dir_lock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hs {
#ifndef __EMSCRIPTEN__
namespace {

// What a directory entry that is not a regular file is, for the line that refuses it.
[[nodiscard]] const char* KindOf(mode_t mode) noexcept {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

[[nodiscard]] std::string NotARegularFile(const std::filesystem::path& file, mode_t mode) {
  return file.string() + " is " + KindOf(mode) + ", not a regular file";
}

}  // namespace
#endif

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
  Release();
#ifdef __EMSCRIPTEN__
  (void)dir;
  (void)problem;
  return Result::Held;
#else
  const std::filesystem::path file = dir / kFileName;
  // Never through a link: a save.lock pointing elsewhere would make the game create a file outside
  // the folder, or (as root) open any file of the system for writing. Without blocking: a FIFO in
  // its place must not hang the start. Both are refused below, as is anything but a regular file.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    struct stat entry {};
    if (::lstat(file.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
      problem = NotARegularFile(file, entry.st_mode);
    } else {
      problem = std::string(std::strerror(error)) + " while opening " + file.string();
    }
    return Result::Failed;
  }
  // The open file itself is checked, not the name, so nothing can be swapped in between.
  struct stat opened {};
  std::string refused;
  if (::fstat(fd, &opened) != 0) {
    refused = std::string(std::strerror(errno)) + " while checking " + file.string();
  } else if (!S_ISREG(opened.st_mode)) {
    refused = NotARegularFile(file, opened.st_mode);
  }
  if (!refused.empty()) {
    ::close(fd);
    problem = std::move(refused);
    return Result::Failed;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;  // start 0, length 0: the whole file
  if (::fcntl(fd, F_SETLK, &lock) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EACCES || error == EAGAIN) return Result::HeldByAnother;
    problem = std::string(std::strerror(error)) + " while locking " + file.string();
    return Result::Failed;
  }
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
