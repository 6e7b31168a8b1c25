// file_io.h: the few file operations the save store trusts with the player's progress.
//
// A write goes to a temporary file beside the target, is flushed and synced to disk, and is then
// renamed over the target, so that a crash or power cut at any moment leaves either the old file or
// the new one, never a mix. Each write's temporary file has a name of its own (made by mkstemp), so
// two writers can never fill, truncate or delete each other's. Failures come back as one phrase naming the file and the system's reason;
// nothing here throws or prints. Needs <cstdio>, POSIX fsync and std::filesystem (error-code forms).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hs {

// What the name of every temporary file of `target` starts with ("save.json.tmp"); the name goes on
// with "-" and six characters of its own.
[[nodiscard]] std::filesystem::path TempPathFor(const std::filesystem::path& target);

// Removes the temporary files a writer killed before its rename left beside `target`. Only safe
// while no other writer can be at work on `target` (the store holds its directory's lock).
void RemoveLeftoverTempFiles(const std::filesystem::path& target) noexcept;

// Replaces `target` with `bytes` all at once. Returns "" on success, else what failed; on failure
// `target` is untouched and the temporary file is removed.
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

struct FileContents {
  bool exists = false;
  std::string bytes;
  std::string problem;  // "" if the file was read whole (or does not exist)
};

// Reads a regular file of at most `maxBytes` bytes; anything else (a folder, a device, a FIFO, a
// larger file) is a problem, and nothing more than maxBytes + 1 bytes is ever read.
[[nodiscard]] FileContents ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

struct MovedAside {
  std::filesystem::path keptAs;  // empty if the file could not be moved
  std::string problem;
};

// Renames `file` to `file`.<tag>-<n> with the smallest n not yet taken, so an earlier kept file is
// never overwritten.
[[nodiscard]] MovedAside MoveAside(const std::filesystem::path& file, std::string_view tag);

}  // namespace hs
