// syscall_seam.h: the store tests' hold on the two calls that make a save durable, fsync and rename.
//
// store_tests is linked with --wrap=fsync and --wrap=rename (CMakeLists.txt beside this file), so
// every such call the store makes, on the writer's thread too, passes through syscall_seam.cpp.
// While a SyscallSeam lives, each call is logged in order, and file syncs can be made to fail (as a
// full disk fails them) before they reach the disk. With no seam alive the calls pass straight on.
#pragma once

#include <string>
#include <vector>

namespace hs::test {

struct SyscallCall {
  enum class Kind { SyncFile, SyncFolder, Rename };
  Kind kind = Kind::SyncFile;
  std::string path;  // syncs: what the descriptor is open on; rename: the old name
  std::string to;    // rename: the new name
  bool failed = false;
};

// One at a time; logs from its making to its end.
class SyscallSeam {
 public:
  SyscallSeam();
  SyscallSeam(const SyscallSeam&) = delete;
  SyscallSeam& operator=(const SyscallSeam&) = delete;
  ~SyscallSeam();

  // The next `count` syncs of a file (not of a folder) fail with `error` and sync nothing.
  void FailFileSyncs(int count, int error);
  // Every call so far, oldest first. Paths are absolute, with links in the folder names resolved.
  [[nodiscard]] std::vector<SyscallCall> Calls() const;
};

}  // namespace hs::test
