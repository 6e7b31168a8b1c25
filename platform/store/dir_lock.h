// dir_lock.h: one program at a time writes a save directory.
//
// The lock is a POSIX record lock on <dir>/save.lock, a file that is made once and never removed
// (removing a lock file lets two programs each lock a file of their own). It must be a regular file
// of the directory itself: a save.lock that is a symbolic link (followed, it would make the game
// create or open a file elsewhere, as root any file), a folder, a FIFO or a device is neither
// followed nor locked: TryLock fails, naming what it is, and the store plays on without saving. The
// kernel drops the lock when its holder exits in any way, a kill -9 included, so a crash never
// leaves a directory locked.
// Record locks belong to a process: stores opened twice in one process (as tests do) share the lock,
// and the first to close drops it. The browser build has one program per page and no lock.
// Needs POSIX open (O_NOFOLLOW), fstat and fcntl.
#pragma once

#include <filesystem>
#include <string>

namespace hs {

class DirectoryLock {
 public:
  static constexpr const char* kFileName = "save.lock";

  DirectoryLock() = default;
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock() { Release(); }

  enum class Result { Held, HeldByAnother, Failed };
  // Tries once, without waiting. On Failed, `problem` says why (the folder cannot be written,
  // save.lock is not a regular file, ...).
  [[nodiscard]] Result TryLock(const std::filesystem::path& dir, std::string& problem);
  void Release() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace hs
