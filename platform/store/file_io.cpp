// file_io.cpp: crash-safe replacement, whole-file reads and keeping bad files aside.
#include "platform/store/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hs {
namespace {

namespace fs = std::filesystem;

[[nodiscard]] std::string SystemProblem(int error, const char* doing, const fs::path& path) {
  return std::string(std::strerror(error)) + " while " + doing + " " + path.string();
}

// Writes `bytes` whole into an open file and syncs it to disk; returns the errno of the first
// failure, or 0.
[[nodiscard]] int WriteAndSync(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return wrote < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  // write only hands the bytes to the kernel; without fsync a power cut after the rename can leave
  // an empty file under the final name.
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Makes the rename itself durable. Not every file system lets a directory be opened or synced, and
// the data is already safe, so a failure here is not reported.
void SyncDirectory(const fs::path& dir) noexcept {
#ifdef O_DIRECTORY
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
#else
  (void)dir;
#endif
}

}  // namespace

fs::path TempPathFor(const fs::path& target) {
  fs::path temp = target;
  temp += ".tmp";
  return temp;
}

void RemoveLeftoverTempFiles(const fs::path& target) noexcept {
  const std::string prefix = TempPathFor(target).filename().string();
  std::error_code ec;
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::vector<fs::path> leftovers;  // collected first: the folder is not changed while it is listed
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) leftovers.push_back(it->path());
  }
  for (const fs::path& leftover : leftovers) fs::remove(leftover, ec);
}

std::string WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  std::string temp = TempPathFor(target).string() + "-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return SystemProblem(errno, "creating", fs::path(temp));
  // mkstemp makes the file private (0600); a save is as readable as any file the player makes.
  (void)::fchmod(fd, 0644);
  int error = WriteAndSync(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return SystemProblem(error, "writing", fs::path(temp));
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    return SystemProblem(error, "renaming it over", target);
  }
  SyncDirectory(target.parent_path());
  return "";
}

FileContents ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  // Opened without blocking and only then checked: a FIFO put in the file's place must not hang the
  // start, and checking the open file (not the name) leaves no gap for the name to change.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return {true, "", SystemProblem(errno, "opening", path)};
  }
  FileContents contents{true, "", ""};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    contents.problem = SystemProblem(errno, "checking", path);
  } else if (!S_ISREG(info.st_mode)) {
    contents.problem = "it is not a regular file";
  } else {
    char chunk[4096];
    while (contents.bytes.size() <= maxBytes) {
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        contents.problem = SystemProblem(errno, "reading", path);
        break;
      }
      if (got == 0) break;
      contents.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    if (contents.problem.empty() && contents.bytes.size() > maxBytes) {
      contents.problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
    }
  }
  ::close(fd);
  if (!contents.problem.empty()) contents.bytes.clear();
  return contents;
}

MovedAside MoveAside(const fs::path& file, std::string_view tag) {
  // The bound only stops a loop on a directory that claims every name exists.
  for (int n = 1; n <= 10000; ++n) {
    // Appended piece by piece: g++ 12 at -O2 gives a false -Wrestrict on "." + std::string(...).
    fs::path candidate = file;
    candidate += ".";
    candidate += tag;
    candidate += "-";
    candidate += std::to_string(n);
    std::error_code ec;
    const bool taken = fs::exists(fs::symlink_status(candidate, ec));
    if (ec && ec != std::errc::no_such_file_or_directory) {
      return {{}, ec.message() + " while checking " + candidate.string()};
    }
    if (taken) continue;
    if (std::rename(file.c_str(), candidate.c_str()) != 0) {
      return {{}, SystemProblem(errno, "renaming it to", candidate)};
    }
    return {candidate, ""};
  }
  return {{}, "every name " + file.string() + "." + std::string(tag) + "-<n> is taken"};
}

}  // namespace hs
